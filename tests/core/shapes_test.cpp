#include "core/bitmap.h"
#include "core/path.h"
#include "tests/support/files.h"
#include "tests/support/test.h"

namespace {

// Writes the segments down by their x coordinates.
struct Recorder {
    void Note(char verb, std::initializer_list<LONG> xs) {
        text += verb;
        for (const LONG x : xs) {
            text += std::to_string(x) + ' ';
        }
    }
    void Rectangle(const RECT& box) { Note('R', {box.left, box.right}); }
    void Ellipse(const RECT& box) { Note('E', {box.left, box.right}); }
    void MoveTo(POINT to) { Note('M', {to.x}); }
    void LineTo(POINT to) { Note('L', {to.x}); }
    void CurveTo(POINT a, POINT b, POINT to) { Note('C', {a.x, b.x, to.x}); }
    void Close() { Note('Z', {}); }

    std::string text;
};

}  // namespace

TEST_CASE("a path is walked as lines, curves and boxes") {
    const auto c = [](int x) { return ControlPoint(x, 0); };
    const struct {
        uint16_t flags;
        std::vector<KXPPoint> points;
        std::string walk;
    } cases[] = {
        {0, {{1, 0}, c(-5), c(3), {4, 0}, {5, 0}}, "M1 C-5 3 4 L5 Z"},
        {0, {{1, 0}, c(2), {3, 0}, {4, 0}}, "M1 L4 Z"},
        {0, {{1, 0}, c(2), c(3)}, "M1 L2 L3 Z"},
        {0, {}, ""},
        {KXP_PATH_RECT | KXP_PATH_ELLIPSE, {{-1, 0}, {2, 0}}, "R-1 2 "},
        {KXP_PATH_ELLIPSE, {{1, 0}, {2, 0}, {9, 0}}, "E1 2 "},
        {KXP_PATH_RECT, {{1, 0}}, ""},
    };
    for (const auto& each : cases) {
        OwnedPath path(each.flags);
        path.AddFigure(each.points);
        Recorder recorder;
        WalkPath(*path, recorder);
        CHECK(recorder.text == each.walk);
    }

    OwnedPath path;
    CHECK_FALSE(PathBounds(*path));
    path.AddFigure({{10, 20}, ControlPoint(-5, 90)});
    path.AddFigure({{70, -3}});
    CHECK(*PathBounds(*path) == RECT{-5, -3, 70, 90});
}

TEST_CASE("pixels of every depth convert to 24 bits") {
    const COLORREF palette[] = {RGB(1, 2, 3), RGB(4, 5, 6)};
    const struct {
        uint8_t depth;
        uint8_t flags;
        const char* row;
        const char* converted;
    } cases[] = {
        {1, 0, "80", "060504 030201"},
        {4, 0, "1F", "060504 000000"},
        {8, 0, "00 01", "030201 060504"},
        {16, 0, "FF7F 007C", "F8F8F8 0000F8"},
        {16, KXP_BMP_565, "FFFF E007", "F8FCF8 00FC00"},
        {32, 0, "010203FF 040506FF", "010203 040506"},
    };
    for (const auto& each : cases) {
        CAPTURE(each.depth);
        const ByteBuffer row = Hex(each.row);
        KXPBitmap bitmap{0, 2, 1, each.depth, each.flags, std::ssize(row), row.size(), row.data(), 2, palette};
        REQUIRE(IsWellFormed(bitmap));
        CHECK(Copy(RowOf(*ConvertTo24(bitmap), 0)) == Hex(each.converted));
        bitmap.height = 2;
        CHECK_FALSE(IsWellFormed(bitmap));
    }
    CHECK_THROWS_AS(OwnedBitmap(INT_MAX, INT_MAX, 32), std::length_error);
}
