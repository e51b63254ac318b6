#include <algorithm>

#include "tests/companions/vectorraster/vector_page.h"
#include "tests/support/test.h"

namespace {

Canvas& Written(Canvas& canvas, const TextSpec& spec) {
    return Drawn(canvas, [&](VectorPage& page) { page.Text(spec); });
}

int Distance(const RECT& a, const RECT& b) {
    return std::max({std::abs(a.left - b.left), std::abs(a.top - b.top), std::abs(a.right - b.right),
                     std::abs(a.bottom - b.bottom)});
}

}  // namespace

TEST_CASE("stored outlines are drawn at their size, angle and style") {
    const struct {
        const char* what;
        TextSpec spec;
        RECT ink;
        POINT notch;
    } cases[] = {
        {"plain", {L"L L", {20, 100}, 60}, {20, 52, 170, 100}, {45, 60}},
        {"too large for the cache", {L"L", {20, 300}, 300}, {20, 60, 170, 300}, {150, 100}},
        {"a quarter turn", {L"LL", {100, 20}, 60, 0, kStoredFont, 90}, {100, 20, 148, 110}, {140, 45}},
        {"a half turn", {L"L", {100, 20}, 60, 0, kStoredFont, 180}, {70, 20, 100, 68}, {75, 60}},
        {"slanted", {L"L", {100, 100}, 100, 0, kStoredFont, 30}, {100, 31, 163, 125}, {162, 67}},
        {"bold", {L"L", {20, 150}, 130, KXP_TEXT_BOLD}, {18, 44, 87, 152}, {75, 60}},
        {"italic", {L"L", {20, 100}, 100, KXP_TEXT_ITALIC}, {20, 20, 85, 100}, {25, 30}},
        {"underlined", {L"L L", {20, 100}, 100, KXP_TEXT_UNDERLINE}, {20, 20, 270, 116}, {40, 105}},
        {"vertical Latin", {L"L", {100, 20}, 100, KXP_TEXT_VERTICAL, kStoredFont, 90}, {100, 20, 180, 70}, {170, 60}},
        {"upright", {L"\x4E2D", {100, 20}, 100, KXP_TEXT_VERTICAL, kStoredFont, 90}, {86, 26, 136, 106}, {125, 40}},
        {"bracket", {L"\xFF08", {100, 20}, 100, KXP_TEXT_VERTICAL, kStoredFont, 90}, {100, 20, 180, 70}, {170, 60}},
        {"its own form",
         {L"\x300C", {100, 20}, 100, KXP_TEXT_VERTICAL, kStoredFont, 90},
         {86, 26, 136, 106},
         {125, 40}},
    };
    Canvas canvas(320, 320);
    for (const auto& test : cases) {
        INFO(std::string(test.what), " ", Written(canvas, test.spec).InkBounds());
        CHECK(Distance(Written(canvas, test.spec).InkBounds(), test.ink) <= 1);
        CHECK(canvas.At(test.notch.x, test.notch.y) == kWhite);
    }
}

TEST_CASE("a contour of control points alone is round") {
    Canvas canvas(60, 60);
    Written(canvas, {L"o", {5, 55}, 100});
    CHECK(canvas.InkBounds() == RECT{5, 5, 55, 55});
    CHECK(CountOf(canvas, {5, 5, 10, 10}, kWhite) == 25);
    CHECK(canvas.At(14, 14) == kBlue);
}

TEST_CASE("underline and strike-out run unbroken through spaces, even in the smallest text") {
    Canvas canvas(60, 30);
    Written(canvas, {L"L  L", {5, 20}, 8, KXP_TEXT_UNDERLINE | KXP_TEXT_STRIKEOUT});
    CHECK(CountOf(canvas, {12, 0, 27, 20}, kBlue) == 15);
    CHECK(CountOf(canvas, {12, 20, 27, 30}, kBlue) == 15);
}

TEST_CASE("small text has a sharp baseline and sharp tops") {
    Canvas canvas(30, 30);
    for (int em = 11; em <= 16; ++em) {
        const RECT ink = Written(canvas, {L"L", {5, 20}, em}).InkBounds();
        CHECK(ink.bottom == 20);
        CHECK(canvas.At(5, ink.top) == kBlue);
    }
}

TEST_CASE("without outlines, the installed face is drawn where GDI draws it") {
    Canvas ours(120, 120), theirs(120, 120);
    for (const uint16_t flags : {0, KXP_TEXT_BOLD | KXP_TEXT_ITALIC}) {
        const UniqueFont font(CreateFontW(-80, 0, 0, 0, flags ? FW_BOLD : FW_NORMAL, flags != 0, 0, 0, DEFAULT_CHARSET,
                                          0, 0, 0, 0, L"Liberation Serif"));
        const ScopedSelect selected(theirs.dc(), font.get());
        theirs.Clear();
        SetTextAlign(theirs.dc(), TA_BASELINE);
        TextOutW(theirs.dc(), 30, 80, L"f", 1);
        CHECK(Distance(Written(ours, {L"f", {30, 80}, 80, flags, kInstalledFont}).InkBounds(), theirs.InkBounds()) <=
              2);
    }
}

TEST_CASE("text looks the same through a clip of any shape, which cuts it") {
    const auto box = OwnedPath::Box(InUnits({0, 0, 130, 300}));
    const auto house = Polygon({{0, 0}, {520, 0}, {520, 1200}, {260, 1300}, {0, 1200}});
    Canvas boxed(300, 300), housed(300, 300);
    for (const int em : {16, 300}) {
        Written(boxed, {.text = L"LoLoLoLoLoLo", .pen = {0, 260}, .em = em, .clip = box.get()});
        Written(housed, {.text = L"LoLoLoLoLoLo", .pen = {0, 260}, .em = em, .clip = house.get()});
        CHECK(boxed.InkBounds().right == 130);
        CHECK(Differences(boxed, housed) == 0);
    }
}

TEST_CASE("cached glyphs do not outlive their font") {
    Canvas again(60, 60), fresh(60, 60);
    Drawn(again, [](VectorPage& page) {
        page.Text({L"L", {500, 50}, 50, 0, kStoredFont});
        page.Text({L"L", {500, 50}, 50, 0, kInstalledFont});
        page.RegisterFonts(kInstalledFont, kStoredFont);
        page.Text({L"L", {5, 50}, 50, 0, kStoredFont});
    });
    CHECK(Differences(again, Written(fresh, {L"L", {5, 50}, 50, 0, kInstalledFont})) == 0);
}
