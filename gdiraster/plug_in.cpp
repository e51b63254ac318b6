// GdiRaster.dll: the raster plug-in that draws with GDI.
#include "raster/plug_in.h"

#include "gdiraster/drawing/drawing.h"

namespace {

class GdiRasterizer : public Rasterizer {
public:
    void BeginSurface(const Surface& surface) override { dc_ = surface.dc; }
    void ForgetFonts() override { text_ = {}; }

    void DrawRun(const TextRun& run) override { text_.Draw(dc_, run); }
    void DrawPath(const PathObject& object) override {
        GdiDrawPathWithCheckpoints(dc_, object, [this] { stop.Check(); });
    }
    void DrawImage(const ImageObject& object) override { GdiDrawImage(dc_, object); }

private:
    HDC dc_ = nullptr;
    GdiText text_;
};

}  // namespace

const RipCaps kRasterCaps{"GDI Engine", 0x01000001, "Orvela", kRasterBottomUp, kRasterFormats};

std::unique_ptr<Rasterizer> CreateRasterizer() {
    return std::make_unique<GdiRasterizer>();
}
