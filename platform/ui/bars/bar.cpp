#include "platform/ui/bars/bar.h"

#include "platform/ui/popup_menus.h"
#include "platform/ui/resource.h"

namespace {

constexpr int kGripperLength = 9;
constexpr int kGripperDotStep = 4;

void PaintGripper(HDC dc, const RECT& bar, bool vertical) {
    const int span = vertical ? Width(bar) : Height(bar);
    for (int at = 5; at + 7 < span; at += kGripperDotStep) {
        RECT dot = RectAt(vertical ? POINT{at + 1, 4} : POINT{4, at + 1}, {2, 2});
        Fill(dc, dot, Colours().light);
        OffsetRect(&dot, -1, -1);
        Fill(dc, dot, Colours().border);
    }
}

}  // namespace

Bar::Control::Control(Bar& bar, DWORD style)
    : PaintedWindow({.className = TOOLBARCLASSNAMEW,
                     .style = style | WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | TBSTYLE_FLAT | CCS_NORESIZE |
                              CCS_NOPARENTALIGN | CCS_NODIVIDER,
                     .parent = bar.hwnd(),
                     .id = bar.Id()}),
      bar_(bar) {
    Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    Send(TB_SETMAXTEXTROWS, 0);  // so the buttons' texts are their tool tips
    SendMessageW(hwnd(), TB_SETBITMAPSIZE, 0, MAKELPARAM(1, 1));
    Listen();
}

LRESULT Bar::Control::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool forTheBar = message == WM_COMMAND || message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK;
    if (forTheBar && bar_.OnControlMessage(message, wParam, lParam)) return 0;
    return PaintedWindow::OnMessage(message, wParam, lParam);
}

Bar::Bar(FrameSite& site, BarHolder& holder, UINT id, const Shape& shape)
    : PaintedWindow({.className = WindowClass(L"Orvela.Bar"), .parent = site.FrameHandle(), .id = id}),
      site_(site),
      holder_(holder),
      id_(id),
      shape_(shape),
      control_(*this, shape.controlStyle) {}

SIZE Bar::Measure(bool vertical) const {
    const SIZE items = ItemsSize(vertical);
    const int ends = kGripperLength + shape_.endLength;
    const int sides = 2 * shape_.padding;
    return vertical ? SIZE{items.cx + sides, items.cy + ends} : SIZE{items.cx + ends, items.cy + sides};
}

void Bar::Orient(bool vertical) {
    if (std::exchange(vertical_, vertical) != vertical) FillControl();
}

void Bar::SetItems(std::vector<Item> items) {
    items_ = std::move(items);
    FillControl();
}

RECT Bar::ItemRect(size_t index) const {
    RECT rect{};
    if (!(ItemState(index) & TBSTATE_HIDDEN)) control_.Send(TB_GETITEMRECT, index, &rect);
    return rect;
}

std::optional<size_t> Bar::ItemAt(POINT inControl) const {
    for (size_t index = 0; index < items_.size(); ++index) {
        if (Contains(ItemRect(index), inControl)) return index;
    }
    return std::nullopt;
}

void Bar::SetItemState(size_t index, BYTE flags, bool set) {
    const BYTE before = ItemState(index);
    TBBUTTONINFOW info{sizeof info, TBIF_BYINDEX | TBIF_STATE};
    info.fsState = set ? before | flags : before & ~flags;
    if (info.fsState == before) return;
    control_.Send(TB_SETBUTTONINFOW, index, &info);
    InvalidateRect(ControlHandle(), nullptr, FALSE);
}

RECT Bar::EndRect() const {
    return StripOf(RectAt({}, Measure(vertical_)), vertical_ ? Side::Bottom : Side::Right, shape_.endLength);
}

void Bar::Paint(HDC dc) {
    const RECT client = ClientRect(hwnd());
    PaintBackground(dc, client);
    PaintGripper(dc, client, vertical_);
}

LRESULT Bar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) != hwnd() || Contains(EndRect(), FromScreen(hwnd(), CursorPosition()))) {
                break;
            }
            SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
            return TRUE;
        case WM_LBUTTONDOWN:
            holder_.DragBar(*this);
            return 0;
        case WM_LBUTTONDBLCLK:
            holder_.ToggleFloating(*this);
            return 0;
        case WM_CONTEXTMENU:
            site_.Menus().Show(site_.Expand(ID_VIEW_TOOLBARS), ContextMenuPoint(hwnd(), lParam));
            return 0;
    }
    return PaintedWindow::OnMessage(message, wParam, lParam);
}

SIZE Bar::ItemsSize(bool vertical) const {
    SIZE size = vertical ? SIZE{shape_.itemHeight, 0} : SIZE{0, shape_.itemHeight};
    for (const Item& item : items_) {
        if (!vertical) {
            size.cx += item.width;
        } else if (item.command) {
            size = {std::max<LONG>(size.cx, item.width), size.cy + shape_.itemHeight};
        }
    }
    return size;
}

void Bar::FillControl() {
    while (control_.Send(TB_DELETEBUTTON, 0)) {
    }
    for (const Item& item : items_) {
        TBBUTTON button{.iBitmap = I_IMAGENONE, .idCommand = static_cast<int>(item.command)};
        if (item.command) {
            button.fsState = TBSTATE_ENABLED | (vertical_ ? TBSTATE_WRAP : 0);
            button.iString = reinterpret_cast<INT_PTR>(item.name.c_str());
        } else {
            button = {.iBitmap = item.width, .fsState = BYTE(vertical_ ? TBSTATE_HIDDEN : 0), .fsStyle = BTNS_SEP};
        }
        control_.Send(TB_ADDBUTTONSW, 1, &button);
    }
    const SIZE size = ItemsSize(vertical_);
    MoveTo(ControlHandle(),
           RectAt(vertical_ ? POINT{shape_.padding, kGripperLength} : POINT{kGripperLength, shape_.padding}, size));
    SendMessageW(ControlHandle(), TB_SETBUTTONSIZE, 0, MAKELPARAM(shape_.itemHeight, shape_.itemHeight));
    for (size_t index = 0; index < items_.size(); ++index) {
        TBBUTTONINFOW info{sizeof info, TBIF_BYINDEX | TBIF_SIZE};
        info.cx = vertical_ ? size.cx : items_[index].width;
        if (items_[index].command) control_.Send(TB_SETBUTTONINFOW, index, &info);
    }
    OnItemsPlaced();
    Refresh();
    RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

BYTE Bar::ItemState(size_t index) const {
    TBBUTTON button{};
    control_.Send(TB_GETBUTTON, index, &button);
    return button.fsState;
}

void Bar::PaintControl(HDC dc) const {
    RECT bar = ClientRect(hwnd());
    MapWindowRect(hwnd(), ControlHandle(), &bar);
    PaintBackground(dc, bar);
    const size_t hot = control_.Send(TB_GETHOTITEM);
    for (size_t index = 0; index < items_.size(); ++index) {
        const RECT rect = ItemRect(index);
        if (!RectVisible(dc, &rect) || IsRectEmpty(&rect)) continue;
        const BYTE state = ItemState(index);
        const bool enabled = state & TBSTATE_ENABLED;
        const bool isHot = index == hot || (state & TBSTATE_MARKED);
        Highlight highlight = isHot ? Highlight::Hot : Highlight::None;
        if (state & TBSTATE_CHECKED) highlight = isHot ? Highlight::Pressed : Highlight::Checked;
        if (state & TBSTATE_PRESSED) highlight = Highlight::Pressed;
        PaintItem(dc, index, rect, enabled ? highlight : Highlight::None, enabled);
    }
}
