#include "docwriter/pdf/mask_merge.h"

#include <algorithm>
#include <utility>

namespace {

OwnedPath CopyOf(const KXPPath* clip) {
    return clip ? OwnedPath(*clip) : OwnedPath();
}

bool IsSame(const KXPPath& a, const KXPPath& b) {
    const auto isSameFigure = [](const KXPSubPath& first, const KXPSubPath& second) {
        return std::ranges::equal(std::as_bytes(PointsOf(first)), std::as_bytes(PointsOf(second)));
    };
    return a.flags == b.flags && std::ranges::equal(FiguresOf(a), FiguresOf(b), isSameFigure);
}

// For two XOR steps of one kind.
bool IsSame(const PdfPendingOp& a, const PdfPendingOp& b) {
    if (!IsSame(*a.clip, *b.clip)) return false;
    if (a.path) return a.colour == b.colour && IsSame(**a.path, **b.path);
    return std::ranges::equal(BytesOf(a.position), BytesOf(b.position)) && KeyOf(**a.bitmap) == KeyOf(**b.bitmap);
}

}  // namespace

PdfPendingOp PdfPendingOp::OfPath(const KXPPath& path, const KXPPath* clip, const KXPBrush& brush,
                                  const POINT* origin) {
    if (brush.kind == KXP_BRUSH_SOLID) return {.path = OwnedPath(path), .colour = brush.colour, .clip = CopyOf(clip)};
    return {.path = OwnedPath(path),
            .bitmap = OwnedBitmap(*brush.pattern),
            .origin = origin ? *origin : POINT{},
            .clip = CopyOf(clip)};
}

PdfPendingOp PdfPendingOp::OfImage(const KXPBitmap& image, const KXPPath* clip, const KXPBltPos& position) {
    return {.bitmap = OwnedBitmap(image), .position = position, .clip = CopyOf(clip)};
}

void PdfMaskMerge::Xor(PdfPendingOp step) {
    const bool isSameKind = !steps_.empty() && steps_[0].path.has_value() == step.path.has_value();
    if (!isSameKind || !IsSame(steps_[0], step)) {
        Flush();
        steps_.push_back(std::move(step));
        return;
    }
    // The ink shows wherever any of the masks is black. Without masks, the two XORs cancel.
    const auto steps = std::exchange(steps_, {});
    for (const PdfPendingOp& mask : std::span(steps).subspan(1)) {
        DrawThrough(steps[0], mask);
    }
}

void PdfMaskMerge::And(PdfPendingOp step) {
    if (!steps_.empty()) {
        auto mask = step.bitmap ? AsMask(**step.bitmap) : std::nullopt;
        if (mask || !step.bitmap) {
            step.bitmap = std::move(mask);
            steps_.push_back(std::move(step));
            return;
        }
    }
    Flush();
    Draw(step, RasterOp::And());
}

void PdfMaskMerge::Flush() {
    const auto steps = std::exchange(steps_, {});
    for (size_t i = 0; i < steps.size(); ++i) {
        Draw(steps[i], i == 0 ? RasterOp::Xor() : RasterOp::And());
    }
}

void PdfMaskMerge::Draw(const PdfPendingOp& step, RasterOp op) {
    if (!step.path) return painter_.DrawImage(**step.bitmap, nullptr, step.clip.get(), step.position, op);
    const KXPBrush brush = step.bitmap ? KXPBrush{.kind = KXP_BRUSH_PATTERN, .pattern = step.bitmap->get()}
                                       : KXPBrush{.kind = KXP_BRUSH_SOLID, .colour = step.colour};
    painter_.DrawPath(**step.path, step.clip.get(), nullptr, &brush, op, step.origin);
}

void PdfMaskMerge::DrawThrough(const PdfPendingOp& ink, const PdfPendingOp& mask) {
    const PdfPage::SavedState saved(painter_.Page());
    painter_.Page().Clip(mask.clip.get());
    ink.path ? PdfDrawPendingPath(ink, mask) : PdfDrawPendingImage(ink, mask);
}

void PdfMaskMerge::PdfDrawPendingPath(const PdfPendingOp& ink, const PdfPendingOp& mask) {
    PdfPage& page = painter_.Page();
    if (!mask.bitmap) {
        page.Clip(mask.path->get());
        return Draw(ink, {});
    }
    page.Clip(ink.clip.get());
    page.Clip(ink.path->get());
    painter_.PaintThrough(ink.colour, **mask.bitmap,
                          mask.path ? PdfPainter::MaskPlace(mask.path->get()) : PdfPainter::MaskPlace(mask.position),
                          mask.origin);
}

void PdfMaskMerge::PdfDrawPendingImage(const PdfPendingOp& ink, const PdfPendingOp& mask) {
    if (mask.path) {
        painter_.Page().Clip(mask.path->get());
        return Draw(ink, {});
    }
    const KXPBitmap& image = **ink.bitmap;
    const OwnedBitmap fitted =
        RefitMask(**mask.bitmap, ExtentOf(**mask.bitmap, mask.position), ExtentOf(image, ink.position));
    painter_.Page().Clip(mask.position.dst);
    painter_.DrawImage(image, fitted.get(), ink.clip.get(), ink.position);
}
