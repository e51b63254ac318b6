#include <array>
#include <climits>

#include "kxviewer/rules/layouts.h"
#include "kxviewer/rules/mini_grid.h"
#include "kxviewer/rules/search.h"
#include "kxviewer/rules/selection.h"
#include "tests/support/test.h"

namespace {

PageStack Alike(int count, SIZE size) {
    return {count, [&](int) { return size; }};
}

PageStack Stack(std::vector<SIZE> sizes) {
    return {static_cast<int>(sizes.size()), [&](int page) { return sizes[page]; }};
}

}  // namespace

TEST_CASE("in sequence, pages share their left edge in a wide window and are centred in a narrow one") {
    Viewport view{.pages = Stack({{400, 100}, {200, 100}}), .size = {604, 300}};
    CKXThemeSeq layout(view);
    CHECK(layout.Place(0) == RECT{102, 2, 502, 102});
    CHECK(layout.Place(1) == RECT{102, 106, 302, 206});
    const PageHit hit = layout.HitTest({112, 126});
    CHECK((hit.page == 1 && hit.inside && hit.point.x == 10 && hit.point.y == 20));
    CHECK((layout.HitTest({112, 104}).page == 1 && !layout.HitTest({112, 104}).inside));
    CHECK(layout.HitTest({112, 250}).page == 2);

    layout.GotoPage(1);
    CHECK(view.scroll.y == 0);  // a document that fits stays at the top

    view.size.cx = 300;
    layout.ScrollTo({50, 0});
    CHECK(layout.Place(1).left == 52);
}

TEST_CASE("scroll commands and the wheel move the view and keep it inside the document") {
    Viewport view{.pages = Alike(100, {400, 996}), .size = {300, 400}};
    CKXThemeSeq layout(view);
    const struct {
        int from, code, to;
    } steps[] = {{100, SB_LINEUP, 94},  {3, SB_LINEUP, 0},       {100, SB_LINEDOWN, 106},
                 {500, SB_PAGEUP, 100}, {500, SB_PAGEDOWN, 900}, {99'500, SB_PAGEDOWN, 99'600},
                 {500, SB_TOP, 0},      {0, SB_BOTTOM, 99'600},  {0, SB_THUMBTRACK, 70'000},
                 {77, SB_ENDSCROLL, 77}};
    for (const auto& step : steps) {
        view.scroll.y = step.from;
        layout.VScroll(step.code, 70'000);
        CHECK(view.scroll.y == step.to);
    }
    for (const auto& [from, distance, to] : {std::array{500, 120, 620}, {500, -120, 380}, {200, -120, 0}}) {
        view.scroll.y = from;
        layout.OnMouseWheel(distance);
        CHECK(view.scroll.y == to);
    }
    layout.OnHScroll(SB_PAGERIGHT, 0);
    CHECK(view.scroll.x == 104);
    layout.GotoPosition(99, INT_MAX);
    CHECK(view.scroll.y == 99'600);
    layout.GotoPosition(0, INT_MIN);
    CHECK(view.scroll.y == 0);
}

TEST_CASE("zooming keeps the place, however deep in the document") {
    Viewport view{.pages = Alike(10'000, {400, 1000}), .scroll = {0, 500}, .size = {300, 400}};
    CKXThemeSeq layout(view);
    layout.SetRatio(200, Alike(10'000, {800, 2000}));
    CHECK(view.scroll.y == 1000);
    layout.GotoPage(9000);
    layout.SetRatio(10, Alike(10'000, {40, 100}));
    CHECK(layout.GetCurPage() == 9000);
}

TEST_CASE("fitting is limited to the range of ratios, and leaves pages without a size alone") {
    CHECK(FitRatio(AUTO_VIEW_FITWIDTH, {804, 304}, {400, 600}, 77) == 200);
    CHECK(FitRatio(AUTO_VIEW_FITHEIGHT, {804, 304}, {400, 600}, 77) == 50);
    CHECK(FitRatio(AUTO_VIEW_FITPAGE, {804, 304}, {400, 600}, 77) == 50);
    CHECK(FitRatio(AUTO_VIEW_FITWIDTH, {24, 304}, {400, 600}, 77) == 10);
    CHECK(FitRatio(AUTO_VIEW_FITWIDTH, {3604, 304}, {400, 600}, 77) == 400);
    CHECK(FitRatio(AUTO_VIEW_FITPAGE, {804, 304}, {0, 0}, 77) == 77);
}

TEST_CASE("a single page is centred when it is low, and scrolls from edge to edge when it is tall") {
    Viewport view{.pages = Stack({{200, 100}, {200, 1000}, {200, 1000}}), .size = {404, 304}};
    CKXTheme layout(view);
    CHECK(layout.Place(0) == RECT{102, 100, 302, 200});
    for (const auto& [top, page, y] :
         {std::array{51, 0, 100}, {52, 1, 2}, {406, 1, -300}, {954, 1, -698}, {955, 2, 2}}) {
        layout.ScrollTo({0, top});
        REQUIRE(layout.GetCurPage() == page);
        CHECK(layout.Place(page).top == y);
    }
    layout.GotoPosition(1, 950);
    CHECK(view.scroll.y == 1106 - 304);
}

TEST_CASE("every single page can be reached, although several would fit the window") {
    Viewport view{.pages = Alike(3, {200, 100}), .size = {400, 900}};
    CKXTheme layout(view);
    CHECK(!layout.IsLast());
    layout.GotoPosition(1, 80);
    CHECK(layout.GetCurPage() == 1);
    layout.VScroll(SB_BOTTOM, 0);
    CHECK((layout.GetCurPage() == 2 && layout.IsLast()));
}

TEST_CASE("absurd page sizes do not overflow the layout") {
    const PageStack pages = Alike(1000, {INT_MAX, INT_MAX});
    CHECK((pages.Top(999) > pages.Top(998) && pages.Height() > pages.Bottom(999)));
    CHECK(Alike(1, {-5, -5}).Height() == 2 * kPageMargin);
}

TEST_CASE("a character's box ends where the next one of its line begins") {
    const ViewObjInfo records[] = {{0, 'i', 100, 50, 40, 40}, {0, 't', 110, 50, 40, 40}, {0, 'x', 120, 90, 40, 40}};
    CHECK(CharacterBox(records, 0) == RECT{100, 50, 110, 90});
    CHECK(CharacterBox(records, 1) == RECT{110, 50, 150, 90});
}

TEST_CASE("a search goes on from its last hit") {
    const std::vector<std::wstring> pages{L"abab", L"", L"AB\r\nc\u00C9 ab"};
    struct Step {
        TextSearch::Query query;
        int page;
        size_t index;
    };
    const Step steps[] = {
        {{L"ab", false, true}, -1, 0},                                    // nothing lies above the start
        {{L"ab", true, true}, 0, 0},                                      // at the very first record
        {{L"AB", true, false}, 0, 2},                                     // the same text, and right after the hit
        {{L"a", true, true}, 0, 2},                                       // a new text tries the same place
        {{L"ab", true, true}, 0, 2},        {{L"ab", true, true}, 2, 7},  // up to the last record
        {{L"ab", true, true}, -1, 0},                                     // no wrapping
        {{L"\u00E9", false, false}, -1, 0},                               // only ASCII is folded
        {{L"b\r\nC", false, false}, 2, 1},                                // over a line break
        {{L"ab", false, true}, 0, 2},       {{L"ab", false, true}, 0, 0},
    };
    TextSearch search;
    for (const Step& step : steps) {
        CAPTURE(&step - steps);
        const auto hit = search.Find(step.query, pages.size(), [&](int page) { return pages.at(page); });
        CHECK((hit ? hit->page : -1) == step.page);
        CHECK((hit ? hit->index : 0) == step.index);
    }
}

TEST_CASE("a search that is stopped changes nothing, the text of the last search included") {
    const std::vector<std::wstring> pages{L"ab", L"", L"ab"};
    int read = 0;
    const auto textOf = [&](int page) {
        ++read;
        return pages.at(page);
    };
    TextSearch search;
    REQUIRE(search.Find({L"ab", true, true}, pages.size(), textOf)->page == 0);
    read = 0;
    CHECK_FALSE(search.Find({L"x", true, true}, pages.size(), textOf, [&] { return read == 1; }));
    CHECK(read == 1);
    // Still the same text as before, so the search goes on after the hit.
    CHECK(search.Find({L"ab", true, true}, pages.size(), textOf)->page == 2);
}

TEST_CASE("the grid of thumbnails fits its columns, shows the selected page and scrolls by rows") {
    MiniState state{.pageCount = 20, .cols = 1, .thumbWidth = 80, .thumbHeight = 76};  // cells of 100 by 100
    MiniGrid(state, {50, 50}).FitColumns();
    CHECK(state.cols == 1);

    MiniGrid grid(state, {350, 204});
    grid.FitColumns();
    CHECK((state.cols == 3 && grid.Rows() == 7));
    CHECK(grid.PagesInView().end == 6);
    CHECK(MiniGrid(state, {350, 205}).PagesInView().end == 9);
    CHECK(grid.ThumbnailIn(grid.Cell(4), {41, 30}) == RECT{129, 127, 170, 157});

    for (const auto& [selected, first] : {std::array{3, 0}, {4, 3}, {12, 9}, {19, 18}, {7, 6}}) {
        state.selected = selected;
        grid.ShowSelected();
        CHECK(state.first == first);
    }
    for (const auto& [code, row] : {std::array{SB_PAGEDOWN, 4},
                                    {SB_PAGEDOWN, 5},
                                    {SB_LINEDOWN, 5},
                                    {SB_LINEUP, 4},
                                    {SB_TOP, 0},
                                    {SB_PAGEUP, 0},
                                    {SB_THUMBTRACK, 3},
                                    {SB_BOTTOM, 5}}) {
        grid.Scroll(code, 3);
        CHECK(grid.FirstRow() == row);
    }
    CHECK(grid.PageAt({150, 150}) == 19);
    CHECK(grid.PageAt({250, 150}) == kNoPage);
    CHECK(grid.PageAt({320, 50}) == kNoPage);
}
