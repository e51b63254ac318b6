#include "platform/ui/panes/auto_hide_strip.h"

namespace {

constexpr int kGap = 3;
constexpr int kImageLength = 24;
constexpr int kEndMargin = 8;
constexpr UINT_PTR kHoverTimer = 1;
constexpr UINT kHoverMs = 300;

}  // namespace

AutoHideStrip::AutoHideStrip(HWND frame, PaneRequests& requests, Side side)
    : PaintedWindow({.className = WindowClass(L"Orvela.AutoHideStrip"), .parent = frame}),
      requests_(requests),
      side_(side) {
    Listen();
}

void AutoHideStrip::Present(std::vector<Pane*> panes) {
    panes_ = std::move(panes);
    Invalidate();
}

std::vector<RECT> AutoHideStrip::ButtonRects() const {
    const Side start = IsVertical(side_) ? Side::Top : Side::Left;
    RECT room = ClientRect(hwnd());
    TakeStrip(room, Opposite(side_), kGap);
    std::vector<RECT> rects;
    for (const Pane* pane : panes_) {
        TakeStrip(room, start, kGap);
        rects.push_back(TakeStrip(room, start, kImageLength + LabelWidth(pane->Title()) + kEndMargin));
    }
    return rects;
}

Pane* AutoHideStrip::PaneAt(POINT point) const {
    const std::vector<RECT> rects = ButtonRects();
    const auto found = std::ranges::find_if(rects, [&](const RECT& rect) { return Contains(rect, point); });
    return found == rects.end() ? nullptr : panes_[found - rects.begin()];
}

void AutoHideStrip::PaintButton(HDC dc, RECT rect, const Pane& pane) const {
    const bool vertical = IsVertical(side_);
    Fill(dc, rect, Colours().bar, vertical);
    Outline(dc, rect, Colours().border);
    const COLORREF ink = DrawHighlight(dc, rect, &pane == hot_ ? Highlight::Hot : Highlight::None);
    pane.Icon().Draw(dc, TakeStrip(rect, vertical ? Side::Top : Side::Left, kImageLength));
    const std::wstring title = pane.Title();
    if (!vertical) return DrawLabel(dc, rect, title, ink, DT_NOPREFIX);

    const ScopedSelect font(dc, CurrentLook().sidewaysFont.get());
    const ScopedSetting mode(SetBkMode, dc, TRANSPARENT);
    const ScopedSetting colour(SetTextColor, dc, ink);
    const int topOfLetters = Centred(rect, {CurrentLook().lineHeight, 0}).right;
    ExtTextOutW(dc, topOfLetters, rect.top, 0, nullptr, title.c_str(), title.size(), nullptr);
}

void AutoHideStrip::Paint(HDC dc) {
    Fill(dc, ClientRect(hwnd()), Colours().dock);
    const std::vector<RECT> rects = ButtonRects();
    for (size_t index = 0; index < rects.size(); ++index) {
        PaintButton(dc, rects[index], *panes_[index]);
    }
}

LRESULT AutoHideStrip::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MOUSEMOVE:
            SetHot(PaneAt(PointOf(lParam)));
            return 0;
        case WM_MOUSELEAVE:
            SetHot(nullptr);
            return 0;
        case WM_TIMER:
            KillTimer(hwnd(), kHoverTimer);
            if (hot_) requests_.SlideOut(hot_->Id());
            return 0;
        case WM_LBUTTONDOWN:
            if (const Pane* pane = PaneAt(PointOf(lParam))) requests_.Activate(pane->Id());
            return 0;
    }
    return PaintedWindow::OnMessage(message, wParam, lParam);
}

void AutoHideStrip::SetHot(Pane* pane) {
    if (std::exchange(hot_, pane) == pane) return;
    Invalidate();
    if (!pane) return;
    AskForMouseLeave();
    SetTimer(hwnd(), kHoverTimer, kHoverMs, nullptr);
}
