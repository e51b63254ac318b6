#include "platform/ui/tab_strip.h"

#include "platform/ui/look.h"

namespace {

constexpr int kMargin = 3;
constexpr int kPadding = 6;
constexpr int kImageWidth = 16;
constexpr int kCloseSize = 15;
constexpr int kNarrowestDocumentTab = 90;
constexpr int kNarrowestPaneTab = 30;
constexpr int kWidestTab = 260;

RECT CloseButtonOf(const RECT& tab) {
    return Centred(StripOf(tab, Side::Right, kCloseSize + kPadding), {kCloseSize, kCloseSize});
}

// The largest limit on the width of a tab with which all of them fit.
int WidthLimit(const std::vector<int>& widths, int room, int narrowest) {
    const auto total = [&](int limit) {
        int sum = 0;
        for (const int width : widths) {
            sum += std::min(width, limit);
        }
        return sum;
    };
    int limit = kWidestTab;
    while (limit > narrowest && total(limit) > room) {
        --limit;
    }
    return limit;
}

}  // namespace

int TabStrip::Thickness() {
    return std::max(CurrentLook().lineHeight, kImageWidth) + 10;
}

TabStrip::TabStrip(Kind kind, const RECT& bounds, std::vector<Tab> tabs, size_t front)
    : kind_(kind), bounds_(bounds), tabs_(std::move(tabs)), front_(front) {
    std::vector<int> widths;
    for (const Tab& tab : tabs_) {
        widths.push_back(NaturalWidth(tab));
    }
    RECT row = Inflated(bounds, -kMargin, 0);
    TakeStrip(row, Opposite(ContentSide()), kMargin);
    const int limit = WidthLimit(widths, Width(row), kind == Kind::Panes ? kNarrowestPaneTab : kNarrowestDocumentTab);
    int x = row.left;
    for (const int width : widths) {
        rects_.push_back({x, row.top, x + std::min(width, limit), row.bottom});
        x = rects_.back().right;
    }
    const int overhang = front < rects_.size() ? std::max(0L, rects_[front].right - row.right) : 0;
    for (RECT& rect : rects_) {
        OffsetRect(&rect, -overhang, 0);
    }
}

std::optional<TabStrip::Hit> TabStrip::HitTest(POINT point) const {
    for (size_t index = 0; index < rects_.size() && Contains(bounds_, point); ++index) {
        if (Contains(rects_[index], point)) {
            return Hit{index, kind_ == Kind::Documents && Contains(CloseButtonOf(rects_[index]), point)};
        }
    }
    return std::nullopt;
}

void TabStrip::Paint(HDC dc, std::optional<Hit> hot, bool active) const {
    const ScopedSaveDC saved(dc);
    IntersectClipRect(dc, bounds_.left, bounds_.top, bounds_.right, bounds_.bottom);
    Fill(dc, bounds_, Colours().dock);
    Fill(dc, StripOf(bounds_, ContentSide(), 1), Colours().border);
    for (size_t index = 0; index < tabs_.size(); ++index) {
        PaintTab(dc, index, hot && hot->index == index ? hot : std::nullopt, active);
    }
}

int TabStrip::NaturalWidth(const Tab& tab) const {
    const bool document = kind_ == Kind::Documents;
    return 2 * kPadding + (tab.image ? kImageWidth + kMargin : 0) + (document ? kCloseSize + kMargin : kMargin) +
           LabelWidth(tab.text, DT_NOPREFIX, document ? CurrentLook().boldFont.get() : nullptr);
}

void TabStrip::PaintTab(HDC dc, size_t index, std::optional<Hit> hot, bool active) const {
    const Palette& colours = Colours();
    const bool front = index == front_;
    const Side outerSide = Opposite(ContentSide());
    RECT rect = rects_[index];
    TakeStrip(rect, Side::Right, 1);
    if (!front) TakeStrip(rect, outerSide, 2);

    const bool lit = hot && !front;
    Fill(dc, rect, front ? Gradient{colours.light, colours.light} : lit ? colours.hot : colours.bar);
    Outline(dc, rect, colours.border);
    if (front) Fill(dc, StripOf(Inflated(rect, -1, 0), ContentSide(), 1), colours.light);
    if (front && active) Fill(dc, StripOf(rect, outerSide, 2), colours.accent);

    const COLORREF ink = lit ? colours.highlightText : colours.text;
    RECT text = Inflated(rect, -kPadding, 0);
    if (kind_ == Kind::Documents) {
        const RECT close = CloseButtonOf(rect);
        const bool closing = hot && hot->onClose;
        const COLORREF closeInk = DrawHighlight(dc, close, closing ? Highlight::Checked : Highlight::None);
        DrawGlyph(dc, close, Glyph::Close, closing ? closeInk : front || lit ? ink : colours.border);
        text.right = close.left;
    }
    const Tab& tab = tabs_[index];
    if (tab.image) {
        tab.image.Draw(dc, TakeStrip(text, Side::Left, kImageWidth));
        TakeStrip(text, Side::Left, kMargin);
    }
    const HFONT font = front && active ? CurrentLook().boldFont.get() : nullptr;
    DrawLabel(dc, text, tab.text, ink, DT_NOPREFIX | DT_END_ELLIPSIS, font);
}

Side TabStrip::ContentSide() const {
    return kind_ == Kind::Documents ? Side::Bottom : Side::Top;
}
