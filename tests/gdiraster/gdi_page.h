// A small page that the real GdiRaster.dll draws on a canvas. A page unit is a pixel unless the resolution says else.
#pragma once

#include "core/page_objects.h"
#include "tests/support/canvas.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kOrange = RGB(248, 128, 16);
constexpr COLORREF kTeal = RGB(8, 160, 144);

constexpr KXPBrush kOrangeBrush{KXP_BRUSH_SOLID, {kOrange}};

const RasterLibrary& GdiRaster();

// The data of a Liberation Sans font node.
ByteBuffer SansFontData(uint16_t emSize = 2048, uint16_t ascent = 1843, uint16_t verticalAscent = 1024);
constexpr int kSansId = 7;

class GdiPage : public Canvas {
public:
    explicit GdiPage(uint16_t dpi = kScreenDpi, int zoom = 100);
    ~GdiPage() { GdiRaster().RipDestroy(context); }

    // Ends the surface and enables it again afterwards, as the engine ends each page, so that what the plug-in keeps
    // waiting reaches the canvas.
    void Draw(const PathObject& object) const;
    // All on one surface, which is then ended and enabled again.
    void DrawTogether(std::span<const PathObject> objects) const;
    void Draw(const ImageObject& object) const;
    int Draw(const TestRun& run, int fontId = kSansId) const;
    void Fill(const RECT& box, COLORREF colour) const;

    RipContext* const context = GdiRaster().RipCreate();

private:
    void EndSurface() const;

    KXPPageInfo info_;
    int zoom_;
};
