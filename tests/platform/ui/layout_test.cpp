#include "platform/ui/layout/saved_layout.h"
#include "platform/ui/layout/tab_groups.h"
#include "platform/ui/resource.h"
#include "tests/support/test.h"

namespace {

constexpr RECT kArea = {0, 0, 800, 600};
constexpr UINT kFirst = 1;
constexpr UINT kSecond = 2;
constexpr UINT kThird = 3;

SIZE Measure(UINT, bool vertical) {
    return vertical ? SIZE{30, 200} : SIZE{200, 30};
}

BarLayout ThreeBarsInARow() {
    return {{.id = kFirst}, {.id = kSecond}, {.id = kThird}};
}

PaneLayout TwoTabbedPanes() {
    return {.groups = {{.panes = {kFirst, kSecond}, .front = kFirst}}};
}

FrameLayout StandardLayout() {
    return {.window = kArea, .bars = ThreeBarsInARow(), .panes = TwoTabbedPanes()};
}

FrameLayout RearrangedLayout() {
    FrameLayout layout = StandardLayout();
    layout.maximised = true;
    layout.bars[1].place = {.side = Side::Right, .row = -1, .floating = true, .floatingAt = {700, 50}};
    layout.bars.push_back({ID_USER_TOOLBAR_FIRST, L"我的", {{57601, 2}, {kSeparator}}});
    layout.panes.Float({kSecond}, {500, 100, 700, 400});
    layout.panes.Close(kFirst);
    return layout;
}

HWND Tab(int number) {
    return reinterpret_cast<HWND>(number);
}

// "1 2* | 3*": the tabs of each group, the front one starred.
std::string Describe(const TabGroups& tabs) {
    std::string text;
    for (const TabGroups::Group& group : tabs.Groups()) {
        if (!text.empty()) text += "| ";
        for (const HWND tab : group.tabs) {
            text += std::to_string(reinterpret_cast<int>(tab)) + (tab == group.front ? "* " : " ");
        }
    }
    return text.substr(0, text.size() - 1);
}

}  // namespace

TEST_CASE("bars keep their offsets where they can, and go on in another line where they cannot") {
    BarLayout bars = ThreeBarsInARow();
    bars[2].place.offset = 5000;
    BarArrangement wide = ArrangeBars(bars, kArea, Measure);
    CHECK(wide.docked[kSecond] == RECT{202, 0, 402, 30});
    CHECK(wide.docked[kThird] == RECT{598, 0, 798, 30});
    CHECK(wide.rest == RECT{0, 32, 800, 600});

    BarArrangement narrow = ArrangeBars(bars, {0, 0, 450, 600}, Measure);
    CHECK(narrow.docked[kThird].top == 32);
    CHECK(narrow.rest.top == 64);
}

TEST_CASE("a bar docks where it is dropped") {
    const struct {
        const char* where;
        POINT pointer;
        RECT expected;
    } cases[] = {
        {"before a bar of its row", {30, 15}, {0, 0, 200, 30}}, {"in a new inner row", {305, 44}, {300, 32, 500, 62}},
        {"in a new outer row", {305, -8}, {300, 0, 500, 30}},   {"upright at the left", {4, 105}, {1, 100, 31, 300}},
        {"at the bottom", {105, 595}, {100, 568, 300, 598}},
    };
    for (const auto& [where, pointer, expected] : cases) {
        INFO(std::string(where));
        BarLayout bars = ThreeBarsInARow();
        REQUIRE(DockBarAt(bars, kThird, pointer, 5, kArea, Measure));
        CHECK(ArrangeBars(bars, kArea, Measure).docked[kThird] == expected);
    }
    BarLayout bars = ThreeBarsInARow();
    CHECK_FALSE(DockBarAt(bars, kThird, {400, 300}, 5, kArea, Measure));
    CHECK_FALSE(DockBarAt(bars, kThird, {-100, 15}, 5, kArea, Measure));
}

TEST_CASE("panes part, dock, hide themselves and join again") {
    PaneLayout panes = TwoTabbedPanes();
    panes.Dock({kFirst}, Side::Bottom);
    CHECK(panes.GroupOf(kSecond).front == kSecond);
    PaneArrangement apart = panes.Arrange(kArea, 20);
    CHECK(apart.groups[panes.IndexOf(kFirst)] == RECT{0, 400, 800, 600});
    CHECK(apart.groups[panes.IndexOf(kSecond)] == RECT{0, 0, 200, 400});

    panes.GroupOf(kSecond).mode = PaneMode::AutoHide;
    panes.GroupOf(kFirst).size = 5000;
    PaneArrangement hiding = panes.Arrange(kArea, 20);
    CHECK(hiding.autoHideStrips[Side::Left] == RECT{0, 0, 20, 600});
    CHECK(hiding.groups[panes.IndexOf(kSecond)] == RECT{20, 0, 220, 600});
    CHECK(hiding.rest == RECT{20, 0, 800, 100});

    panes.TabWith({kSecond}, kFirst);
    REQUIRE(panes.groups.size() == 1);
    panes.Close(kSecond);
    CHECK(panes.groups[0].front == kFirst);
    panes.Close(kFirst);
    CHECK(panes.Arrange(kArea, 20).rest == kArea);
    panes.Open(kSecond);
    CHECK(panes.groups[0].front == kSecond);
    CHECK(panes.groups[0].side == Side::Bottom);
}

TEST_CASE("tabs move between groups, and a group goes with its last tab") {
    TabGroups tabs;
    for (const int number : {1, 2, 3}) {
        tabs.Add(Tab(number), nullptr);
    }
    CHECK_FALSE(tabs.Allows(TabMove::ToNextGroup, Tab(1)));
    tabs.Apply(TabMove::NewHorizontalGroup, Tab(2));
    CHECK(Describe(tabs) == "1 3* | 2*");
    CHECK_FALSE(tabs.Allows(TabMove::NewVerticalGroup, Tab(1)));
    CHECK_FALSE(tabs.Allows(TabMove::NewHorizontalGroup, Tab(2)));

    tabs.MoveSplitter(0, {0, 202}, kArea);
    CHECK(tabs.Arrange(kArea) == std::vector<RECT>{{0, 0, 800, 200}, {0, 205, 800, 600}});

    tabs.Add(Tab(4), Tab(1));
    tabs.MoveTo(Tab(4), 0, 0);
    CHECK(Describe(tabs) == "4* 1 3 | 2*");
    CHECK(tabs.Remove(Tab(4)) == Tab(1));
    tabs.Apply(TabMove::ToNextGroup, Tab(1));
    tabs.Apply(TabMove::ToNextGroup, Tab(3));
    CHECK(Describe(tabs) == "2 1 3*");
    CHECK(tabs.Arrange(kArea) == std::vector{kArea});
}

TEST_CASE("a saved layout comes back whole, or not at all") {
    const LayoutWords words = EncodeLayout(RearrangedLayout());
    const auto restored = DecodeLayout(words, StandardLayout());
    REQUIRE(restored);
    CHECK(restored->maximised);
    CHECK(restored->bars.back().title == std::wstring(L"我的"));
    CHECK(restored->bars.back().buttons == RearrangedLayout().bars.back().buttons);
    CHECK(restored->panes.closed == std::set{kFirst});
    CHECK(EncodeLayout(*restored) == words);

    for (size_t index = 0; index < words.size(); ++index) {
        LayoutWords damaged = words;
        damaged[index] ^= 1 << index % 31;
        CHECK_FALSE(DecodeLayout(damaged, StandardLayout()));
        CHECK_FALSE(DecodeLayout(std::span(words).first(index), StandardLayout()));
    }

    const std::function<void(FrameLayout&)> nonsense[] = {
        [](FrameLayout& layout) { layout.bars.erase(layout.bars.begin()); },
        [](FrameLayout& layout) { layout.bars.push_back(layout.bars[0]); },
        [](FrameLayout& layout) { layout.bars.push_back({.id = 99}); },
        [](FrameLayout& layout) { layout.bars[0].place.side = Side{7}; },
        [](FrameLayout& layout) { layout.bars[0].place.offset = INT_MAX; },
        [](FrameLayout& layout) { layout.panes.groups.pop_back(); },
        [](FrameLayout& layout) { layout.panes.groups.emplace_back(); },
        [](FrameLayout& layout) { layout.panes.groups[1].front = kFirst; },
    };
    for (const auto& spoil : nonsense) {
        CAPTURE(&spoil - nonsense);
        FrameLayout layout = RearrangedLayout();
        spoil(layout);
        CHECK_FALSE(DecodeLayout(EncodeLayout(layout), StandardLayout()));
    }
}

TEST_CASE("what was on a screen that is gone comes back to the frame") {
    const auto screenOfWidth = [](int width) { return [=](const RECT& rect) { return rect.left < width; }; };
    FrameLayout layout = RearrangedLayout();
    layout.window = {450, 0, 900, 500};
    const LayoutWords before = EncodeLayout(layout);
    KeepOnScreen(layout, StandardLayout(), screenOfWidth(1000));
    CHECK(EncodeLayout(layout) == before);

    KeepOnScreen(layout, StandardLayout(), screenOfWidth(400));
    CHECK(layout.window == kArea);
    CHECK_FALSE(layout.bars[1].place.floating);
    CHECK(layout.panes.GroupOf(kSecond).mode == PaneMode::Docked);
    CHECK(layout.bars.size() == 4);
}
