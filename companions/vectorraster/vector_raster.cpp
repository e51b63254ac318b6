// VectorRaster.dll, the raster plug-in that draws with smooth edges.
#include "companions/vectorraster/bitmaps.h"
#include "companions/vectorraster/paths.h"
#include "companions/vectorraster/text.h"
#include "core/path.h"
#include "raster/plug_in.h"

namespace {

TruthTable InkOperation(const KXPMix& mix) {
    return BinaryRasterOperation(mix) - R2_BLACK;
}

// An operation without a pattern has its table in the low half of its index.
TruthTable ImageOperation(const KXPMix& mix) {
    return HIWORD(TernaryRasterOperation(mix)) & 0x0F;
}

class VectorRasterizer : public Rasterizer {
public:
    void BeginSurface(const Surface& surface) override {
        surface_ = surface;
        clip_.Forget();
        page_.emplace(surface);
    }

    void EndSurface() override {
        if (page_) page_->Present();
        page_.reset();
        clip_.Forget();
    }

    void ForgetFonts() override { glyphs_.Clear(); }

    void DrawRun(const TextRun& run) override {
        Draw(run.clip, InkOperation(run.mix), [&](const Painter& painter) { PaintText(painter, run, glyphs_); });
    }

    void DrawPath(const PathObject& object) override {
        Draw(object.clip, InkOperation(object.mix), [&](const Painter& painter) {
            if (IsMasked(object)) {
                PaintStencil(painter, *CornersOf(object.path), object.brush->colour, {*object.mask, *object.maskPos});
            } else {
                PaintPath(painter, object, shape_);
            }
        });
    }

    void DrawImage(const ImageObject& object) override {
        const auto mask = IsMasked(object) ? std::optional(Mask{*object.mask, *object.maskPos}) : std::nullopt;
        const bool keyed = !mask && object.mix.flags & KXP_MIX_TRANSPARENT;
        const auto key = keyed ? std::optional(object.mix.transparent) : std::nullopt;
        Draw(object.clip, keyed ? kCopy : ImageOperation(object.mix), [&](const Painter& painter) {
            PaintPicture(painter, PixelSource::Picture(object.image, key), object.position, mask);
        });
    }

private:
    template <class Paint>
    void Draw(const KXPPath* clip, TruthTable operation, Paint paint) {
        if (page_) return paint(Painter(*page_, clip, operation, stop, &clip_));
        // Once the surface has ended, a page unit is a unit of the device, and each object is shown at once.
        PageImage unscaled({surface_.dc, 1, 1, surface_.pageWidth, surface_.pageHeight});
        paint(Painter(unscaled, clip, operation, stop));
        unscaled.Present();
    }

    Surface surface_{};
    std::optional<PageImage> page_;
    GlyphCache glyphs_;
    Shape shape_;
    // Objects often share a heavy clip, whose mask is then made once.
    KeptScan<UniqueImage> clip_;
};

}  // namespace

const RipCaps kRasterCaps{"Vector Engine", 0x01000001, "Orvela", kRasterBottomUp, kRasterFormats};

std::unique_ptr<Rasterizer> CreateRasterizer() {
    return std::make_unique<VectorRasterizer>();
}
