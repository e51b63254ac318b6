// GdiRaster.dll: the raster plug-in that draws with GDI.
#include "raster/plug_in.h"

#include "gdiraster/drawing/drawing.h"
#include "platform/win/gdi.h"

namespace {

class GdiRasterizer : public Rasterizer {
public:
    void BeginSurface(const Surface& surface) override {
        dc_ = surface.dc;
        fills_.emplace(dc_);
        clip_.Forget();
    }
    void EndSurface() override {
        fills_.reset();
        clip_.Forget();
    }
    void ForgetFonts() override { text_ = {}; }

    void DrawRun(const TextRun& run) override {
        fills_->End();
        Clipped(run, [&](const TextRun& within) { text_.Draw(dc_, within); });
    }
    void DrawPath(const PathObject& object) override {
        if (fills_->Fill(object)) return;
        Clipped(object, [&](const PathObject& within) { GdiDrawPathWithCheckpoints(dc_, within, AskingToStop()); });
    }
    void DrawImage(const ImageObject& object) override {
        fills_->End();
        Clipped(object, [&](const ImageObject& within) { GdiDrawImage(dc_, within); });
    }

private:
    Checkpoint AskingToStop() const {
        return [this] { stop.Check(); };
    }

    // Objects often share a heavy clip, whose region is then made once.
    template <class Object, class Draw>
    void Clipped(const Object& object, Draw draw) {
        const HRGN heavy = object.clip ? clip_.RegionOf(dc_, *object.clip, AskingToStop()) : nullptr;
        if (!heavy) return draw(object);
        const ScopedSaveDC saved(dc_);
        ExtSelectClipRgn(dc_, heavy, RGN_AND);
        Object within = object;
        within.clip = nullptr;
        draw(within);
    }

    HDC dc_ = nullptr;
    // Once a surface has begun.
    std::optional<GdiPlainFills> fills_;
    GdiText text_;
    KeptClipRegion clip_;
};

}  // namespace

const RipCaps kRasterCaps{"GDI Engine", 0x01000001, "Orvela", kRasterBottomUp, kRasterFormats};

std::unique_ptr<Rasterizer> CreateRasterizer() {
    return std::make_unique<GdiRasterizer>();
}
