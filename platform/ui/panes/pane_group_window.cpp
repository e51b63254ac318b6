#include "platform/ui/panes/pane_group_window.h"

namespace {

constexpr int kSplitterWidth = 5;
constexpr int kButtonSize = 17;
constexpr int kTitleMargin = 6;
constexpr POINT kNowhere = {-1, -1};

}  // namespace

PaneGroupWindow::PaneGroupWindow(HWND frame, PaneRequests& requests)
    : PaintedWindow({.className = WindowClass(L"Orvela.PaneGroup"), .parent = frame}), requests_(requests) {
    Listen();
}

void PaneGroupWindow::Present(const PaneGroup& group, std::vector<Pane*> panes) {
    group_ = group;
    panes_ = std::move(panes);
    for (const Pane* pane : panes_) {
        Reparent(pane->hwnd(), hwnd());
    }
    PlacePanes();
    Invalidate();
}

void PaneGroupWindow::RefreshCaption() {
    const bool active = IsWithin(hwnd(), GetFocus());
    if (std::exchange(active_, active) != active) Invalidate();
}

PaneGroupWindow::Parts PaneGroupWindow::Divide() const {
    Parts parts{.content = ClientRect(hwnd())};
    const bool floating = group_.mode == PaneMode::Floating;
    if (!floating) parts.splitter = TakeStrip(parts.content, Opposite(group_.side), kSplitterWidth);
    parts.caption = TakeStrip(parts.content, Side::Top, std::max(CurrentLook().lineHeight + 8, kButtonSize + 4));
    if (panes_.size() > 1 && group_.mode != PaneMode::AutoHide) {
        parts.tabs = TakeStrip(parts.content, Side::Bottom, TabStrip::Thickness());
        ++parts.content.bottom;  // the pane's own border is the line along the tabs
    }
    parts.title = Inflated(parts.caption, -2, 0);
    for (const Button button : {Button::Close, Button::AutoHide, Button::Menu}) {
        if (floating && button == Button::AutoHide) continue;
        parts.buttons[button] = Centred(TakeStrip(parts.title, Side::Right, kButtonSize), {kButtonSize, kButtonSize});
    }
    TakeStrip(parts.title, Side::Left, kTitleMargin);
    return parts;
}

TabStrip PaneGroupWindow::Tabs(const RECT& bounds) const {
    std::vector<TabStrip::Tab> tabs;
    for (const Pane* pane : panes_) {
        tabs.push_back({pane->Title(), pane->Icon()});
    }
    const size_t front = std::ranges::find(panes_, group_.front, &Pane::Id) - panes_.begin();
    return TabStrip(TabStrip::Kind::Panes, bounds, std::move(tabs), front);
}

std::optional<PaneGroupWindow::Button> PaneGroupWindow::ButtonAt(POINT point) const {
    for (const auto& [button, rect] : Divide().buttons) {
        if (Contains(rect, point)) return button;
    }
    return std::nullopt;
}

Glyph PaneGroupWindow::GlyphOf(Button button) const {
    if (button == Button::AutoHide) return group_.mode == PaneMode::AutoHide ? Glyph::Unpinned : Glyph::Pinned;
    return button == Button::Close ? Glyph::Close : Glyph::Menu;
}

void PaneGroupWindow::PlacePanes() const {
    for (const Pane* pane : panes_) {
        if (GetParent(pane->hwnd()) != hwnd()) continue;
        if (pane->Id() == group_.front) MoveTo(pane->hwnd(), Divide().content);
        SetShown(pane->hwnd(), pane->Id() == group_.front);
    }
}

void PaneGroupWindow::Paint(HDC dc) {
    const Palette& colours = Colours();
    const Parts parts = Divide();
    Fill(dc, ClientRect(hwnd()), colours.dock);
    if (group_.mode == PaneMode::AutoHide) Fill(dc, StripOf(parts.splitter, Opposite(group_.side), 1), colours.border);
    Fill(dc, parts.caption, active_ ? colours.hot : colours.bar);
    Outline(dc, {parts.caption.left, parts.caption.top, parts.caption.right, parts.caption.bottom + 1}, colours.border);

    const COLORREF ink = active_ ? colours.highlightText : colours.text;
    for (const Pane* pane : panes_) {
        if (pane->Id() == group_.front) DrawLabel(dc, parts.title, pane->Title(), ink, DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    for (const auto& [button, rect] : parts.buttons) {
        const bool hot = button == hotButton_;
        DrawGlyph(dc, rect, GlyphOf(button), hot ? DrawHighlight(dc, rect, Highlight::Checked) : ink);
    }
    if (!IsRectEmpty(&parts.tabs)) Tabs(parts.tabs).Paint(dc, hotTab_, false);
}

LRESULT PaneGroupWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            PlacePanes();
            break;
        case WM_SETCURSOR:
            if (!Contains(Divide().splitter, FromScreen(hwnd(), CursorPosition()))) break;
            SetCursor(LoadCursorW(nullptr, IsVertical(group_.side) ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        case WM_MOUSEMOVE:
            AskForMouseLeave();
            TrackPointer(PointOf(lParam));
            return 0;
        case WM_MOUSELEAVE:
            pressedButton_.reset();
            TrackPointer(kNowhere);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            OnPress(PointOf(lParam), message == WM_LBUTTONDBLCLK);
            return 0;
        case WM_LBUTTONUP:
            OnRelease(PointOf(lParam));
            return 0;
        case WM_CONTEXTMENU:
            requests_.ShowMenu(group_.front, RectAt(ContextMenuPoint(hwnd(), lParam), {}));
            return 0;
    }
    return PaintedWindow::OnMessage(message, wParam, lParam);
}

void PaneGroupWindow::OnPress(POINT point, bool doubleClick) {
    const Parts parts = Divide();
    const UINT front = group_.front;
    pressedButton_ = ButtonAt(point);
    if (pressedButton_ == Button::Menu) {
        requests_.ShowMenu(front, ToScreen(hwnd(), parts.buttons.at(Button::Menu)));
    } else if (Contains(parts.splitter, point)) {
        requests_.DragSplitter(front);
    } else if (const auto tab = Tabs(parts.tabs).HitTest(point)) {
        const UINT pane = panes_[tab->index]->Id();
        requests_.Activate(pane);
        requests_.Drag(pane, false);
    } else if (!pressedButton_ && Contains(parts.caption, point)) {
        requests_.Activate(front);
        doubleClick ? requests_.ToggleFloating(front) : requests_.Drag(front, true);
    }
}

void PaneGroupWindow::OnRelease(POINT point) {
    const std::optional<Button> pressed = std::exchange(pressedButton_, std::nullopt);
    if (pressed != ButtonAt(point)) return;
    if (pressed == Button::Close) requests_.Close(group_.front);
    if (pressed == Button::AutoHide) requests_.ToggleAutoHide(group_.front);
}

void PaneGroupWindow::TrackPointer(POINT point) {
    const auto hot = std::pair(ButtonAt(point), Tabs(Divide().tabs).HitTest(point));
    if (hot == std::pair(hotButton_, hotTab_)) return;
    std::tie(hotButton_, hotTab_) = hot;
    Invalidate();
}
