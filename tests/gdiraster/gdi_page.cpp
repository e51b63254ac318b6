#include "tests/gdiraster/gdi_page.h"

#include "core/font.h"
#include "tests/support/files.h"

const RasterLibrary& GdiRaster() {
    return BuiltPlugIn(L"GdiRaster.dll");
}

ByteBuffer SansFontData(uint16_t emSize, uint16_t ascent, uint16_t verticalAscent) {
    CKXFont font;
    font.SetDescriptor({.emSize = emSize, .name1 = L"Liberation Sans"});
    font.SetMetric(false, {.ascent = ascent});
    font.SetMetric(true, {.ascent = verticalAscent});
    return font.Save();
}

GdiPage::GdiPage(uint16_t dpi, int zoom)
    : Canvas(200, 200), info_{.width = 200, .height = 200, .dpiX = dpi, .dpiY = dpi}, zoom_(zoom) {
    const ByteBuffer data = SansFontData();
    const RipFontEntry font{kSansId, data.data(), std::ssize(data)};
    REQUIRE(GdiRaster().RipRegFonts(context, &font, 1) == RIP_OK);
    REQUIRE(GdiRaster().RipSurfaceEnable(context, &info_, 0, dc(), zoom_) == RIP_OK);
}

void GdiPage::Draw(const PathObject& object) const {
    DrawTogether({&object, 1});
}

void GdiPage::DrawTogether(std::span<const PathObject> objects) const {
    for (const PathObject& object : objects) {
        const auto& [path, pen, brush, origin, mask, maskPos, clip, mix] = object;
        CHECK(GdiRaster().RipDrawPath(context, &path, pen, brush, origin, mask, maskPos, clip, &mix) == RIP_OK);
    }
    EndSurface();
}

void GdiPage::EndSurface() const {
    CHECK(GdiRaster().RipSurfaceDisable(context) == RIP_OK);
    CHECK(GdiRaster().RipSurfaceEnable(context, &info_, 0, dc(), zoom_) == RIP_OK);
}

void GdiPage::Draw(const ImageObject& object) const {
    const auto& [image, position, mask, maskPos, clip, mix] = object;
    CHECK(GdiRaster().RipDrawImage(context, &image, &position, mask, maskPos, clip, &mix) == RIP_OK);
}

int GdiPage::Draw(const TestRun& run, int fontId) const {
    return GdiRaster().RipDrawText(context, run.text.get(), fontId, run.clip, &run.mix);
}

void GdiPage::Fill(const RECT& box, COLORREF colour) const {
    FillRect(dc(), &box, UniqueBrush(CreateSolidBrush(colour)).get());
}
