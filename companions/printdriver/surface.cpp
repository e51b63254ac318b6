#include "companions/printdriver/surface.h"

#include <algorithm>

#include "core/path.h"

namespace {

constexpr size_t kMaxCount = UINT16_MAX;  // of the figures of a path, and of the points of a figure
constexpr double kPointsPerInch = 72;

KXPPoint PointRecord(const Vertex& vertex) {
    const LONG x = Round(vertex.at.x), y = Round(vertex.at.y);
    return vertex.control ? ControlPoint(x, y) : KXPPoint{x, y};
}

// A figure with too many points becomes a fan of smaller ones around its first point, which fill the same.
void AddFigure(std::vector<OwnedPath>& paths, uint16_t flags, const Figure& figure) {
    std::vector<KXPPoint> points;
    const auto store = [&] {
        if (paths.empty() || paths.back().get()->count == kMaxCount) paths.emplace_back(flags);
        paths.back().AddFigure(points);
    };
    for (const Vertex& vertex : figure.vertices) {
        if (points.size() + 3 > kMaxCount && !IsControl(points.back())) {
            store();
            points = {points.front(), points.back()};
        }
        points.push_back(PointRecord(vertex));
    }
    if (points.size() > 1) store();
}

// One record, unless there are more figures than one can hold. No point may lie left of the page.
std::vector<OwnedPath> PathRecords(const Outline& outline) {
    std::vector<OwnedPath> paths;
    if (const auto box = AsBox(outline)) {
        paths.push_back(OwnedPath::Box(*box));
        return paths;
    }
    for (const Figure& figure : outline.figures) {
        AddFigure(paths, outline.winding ? KXP_PATH_WINDING : 0, figure);
    }
    return paths;
}

// A document closes every figure, so an open line returns the way it came, in pieces that need no fan.
void AddRoundTrips(Outline& trips, const Figure& line) {
    constexpr size_t kPieceSize = kMaxCount / 4;
    auto vertices = line.vertices;
    if (line.closed && vertices.size() <= kPieceSize) return trips.figures.push_back(line);
    if (line.closed) vertices.push_back(vertices.front());
    for (size_t first = 0; first + 1 < vertices.size(); first += kPieceSize - 1) {
        const auto piece = std::span(vertices).subspan(first, std::min(kPieceSize, vertices.size() - first));
        auto& trip = trips.figures.emplace_back().vertices;
        trip.assign(piece.begin(), piece.end());
        trip.insert(trip.end(), piece.rbegin() + 1, piece.rend() - 1);
    }
}

RECT Grown(RECT box, int by = 1) {
    InflateRect(&box, by, by);
    return box;
}

}  // namespace

// Even where nothing is painted the bitmap has the page's size, because GDI takes the first clip from it.
Surface::Surface(Job& job, const PageLayout& layout, Backdrop* backdrop, Omissions& omissions)
    : job_(job),
      layout_(layout),
      backdrop_(backdrop),
      omissions_(omissions),
      blank_(backdrop ? nullptr : CreateBitmap(layout.size.cx, layout.size.cy, 1, 1, nullptr)),
      dc_(backdrop ? backdrop->Bitmap() : blank_.get()),
      clipper_(dc_, layout.frame) {
    if (!backdrop && !blank_) throw std::runtime_error("the page is too large");
}

// Calls store with the clip, which is null where none is needed, unless the object is hidden.
template <class Store>
void Surface::Clipped(const RECT& bounds, const Outline* within, Store store) {
    Flush();
    const std::optional<Outline> clip = within ? clipper_.ForShape(*within) : clipper_.ForBox(bounds);
    if (!clip) return store(nullptr);
    for (const OwnedPath& part : PathRecords(*clip)) {
        store(part.get());
    }
}

void Surface::Fill(const Outline& shape, COLORREF colour, const Outline* within) {
    const Outline onPage = CutToBox(shape, layout_.frame);
    const KXPBrush brush{.kind = KXP_BRUSH_SOLID, .colour = colour};
    Clipped(BoundsOf(onPage), within, [&](const KXPPath* clip) { StorePath(onPage, clip, nullptr, &brush); });
}

void Surface::Draw(const Picture& picture, const KXPBltPos& position, const Outline* within) {
    Clipped(position.dst, within, [&](const KXPPath* clip) { StorePicture(picture, position, clip); });
}

bool Surface::IsThin(double width) const {
    return width < layout_.dpi / kPointsPerInch;
}

bool Surface::IsHairline(double width) {
    return Round(width) <= 1;
}

void Surface::DrawLines(const Outline& lines, COLORREF colour, uint16_t steps, const Outline* within) {
    Outline trips;
    for (const Outline onPage = CutOffLeft(lines, 0); const Figure& line : onPage.figures) {
        AddRoundTrips(trips, line);
    }
    const KXPPen pen{.width = steps, .colour = colour};
    const RECT reach = Grown(BoundsOf(trips), steps * KXP_PEN_SCALE / 2 + 1);
    Clipped(reach, within, [&](const KXPPath* clip) { StorePath(trips, clip, &pen, nullptr); });
}

bool Surface::Write(const KXPText& text, const KXFontInfo& font, const KXFontFile& file, const KXPMix& mix,
                    const RECT& bounds) {
    int result = WRT_OK;
    Clipped(bounds, nullptr, [&](const KXPPath* clip) {
        result = job_.writer->Wrt_TextOut(job_.Document(), &text, &font, &file, clip, nullptr, &mix);
    });
    return result == WRT_OK;
}

void Surface::Rasterize(RECT area) {
    area = Grown(area);
    if (!IntersectRect(&area, &area, &layout_.frame)) return;
    if (!backdrop_ && leftOut_) return Omit(*leftOut_);
    if (!backdrop_) throw BackdropNeeded();
    if (backdrop_->WatchesElsewhere(area)) Flush();
    backdrop_->Watch(area);
}

void Surface::Flush() {
    if (!backdrop_) return;
    if (const auto patch = backdrop_->TakeChanges()) {
        StorePicture(patch->picture, {patch->place, patch->picture.Bounds()}, nullptr);
    }
}

void Surface::StorePath(const Outline& shape, const KXPPath* clip, const KXPPen* pen, const KXPBrush* brush) {
    for (const OwnedPath& path : PathRecords(shape)) {
        if (job_.writer->Wrt_Glyph(job_.Document(), path.get(), clip, pen, brush, nullptr, nullptr, nullptr)) {
            Omit("a shape that the document cannot hold");
        }
    }
}

void Surface::StorePicture(const Picture& picture, const KXPBltPos& position, const KXPPath* clip) {
    const KXPBitmap* mask = picture.mask ? picture.mask->get() : nullptr;
    if (job_.writer->Wrt_Image(job_.Document(), picture.image.get(), mask, clip, &position, nullptr)) {
        Omit("a picture that the document cannot hold");
    }
}
