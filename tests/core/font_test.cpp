#include "core/font.h"

#include "tests/support/files.h"
#include "tests/support/test.h"

namespace {

const ByteBuffer kStored =
    Hex("00000100 0100 0008 7800 0900 0300  02 4100 6200  01 4B00  0100 0200 0300 0400"
        "41000000 36000000  42000100 38000000  41000101 42000000"
        "0000  0200 FBFF 0700 0A00 FEFF  0100 0100 0280");

}  // namespace

TEST_CASE("a font is saved byte for byte, its glyphs in the order of their keys") {
    CKXFont font;
    CHECK_FALSE(font.GetDescriptor());
    font.SetDescriptor({1, 2048, 120, 9, L"Ab", L"K"});
    font.SetMetric(false, {1, 2});
    font.SetMetric(true, {3, 4});
    CHECK(font.AddGlyph('A', true, 1, {KXGlyphPoint::Make(1, 2, false, true)}));
    CHECK(font.AddGlyph('B', false, 1,
                        {KXGlyphPoint::Make(-5, 7, true, false), KXGlyphPoint::Make(10, -2, false, true)}));
    CHECK(font.AddGlyph('A', false, 0, {}));
    CHECK_FALSE(font.AddGlyph('A', false, 1, {KXGlyphPoint{}}));
    CHECK(font.Save() == kStored);
    CHECK(font.GetDataSize() == kStored.size());
}

TEST_CASE("a font loads whole or not at all") {
    CKXFont font;
    for (size_t length = 0; length < kStored.size(); ++length) {
        CHECK_FALSE(font.Load(Bytes(kStored).first(length)));
    }
    CHECK_FALSE(font.GetDescriptor());

    REQUIRE(font.Load(kStored));
    CHECK(font.Save() == kStored);
    CHECK(font.GetMetric(true).ascent == 4);
    REQUIRE(font.FindGlyph('B', false));
    CHECK_FALSE(font.FindGlyph('B', true));
    const KXTtfOutline& points = font.FindGlyph('B', false)->points;
    CHECK((points[0].X() == -5 && points[0].IsControl() && !points[0].EndsContour()));
    CHECK((points[1].Y() == -2 && !points[1].IsControl() && points[1].EndsContour()));
}

TEST_CASE("stored names beyond the descriptor's room are cut") {
    const std::wstring name(255, L'n');
    ByteWriter out;
    out.Append(Hex("00000100 0000 0008 0000 0000 0000"));
    for (int i = 0; i < 2; ++i) {
        out.U8(255);
        out.PutMany(name.data(), name.size());
    }
    out.Append(Hex("0100 0200 0300 0400"));
    CKXFont font;
    REQUIRE(font.Load(out.Finish()));
    CHECK(font.GetDescriptor()->name1 == name.substr(0, 63));
    CHECK(font.GetDescriptor()->name2 == name.substr(0, 127));
    CHECK(font.GetMetric(false).ascent == 2);
}
