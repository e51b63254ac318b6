#include "platform/ui/bars/menu_bar.h"

#include "platform/ui/popup_menus.h"
#include "platform/ui/resource.h"

namespace {

constexpr int kTextMargin = 7;

// A hook has no argument for its object.
MenuBar* g_openMenuBar = nullptr;

bool IsButtonPress(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN;
}

}  // namespace

MenuBar::MenuBar(FrameSite& site, BarHolder& holder)
    : Bar(site, holder, ID_MENU_BAR, {.itemHeight = CurrentLook().lineHeight + 8, .padding = 1, .endLength = 2}) {
    Listen();
}

void MenuBar::SetMenu(Menu menu) {
    LeaveKeyboardMode();
    if (g_openMenuBar) EndMenu();
    menu_ = std::move(menu);
    std::vector<Item> items;
    for (const MenuEntry& entry : menu_) {
        items.push_back({items.size() + 1, entry.text, LabelWidth(entry.text, 0) + 2 * kTextMargin});
    }
    SetItems(std::move(items));
}

void MenuBar::ToggleKeyboardMode() {
    Mark(marked_ ? std::nullopt : std::optional<size_t>(0));
}

bool MenuBar::PreTranslate(const MSG& message) {
    if (message.message == WM_SYSCHAR) return OpenByMnemonic(message.wParam);
    if (!marked_) return false;
    if (IsButtonPress(message.message)) LeaveKeyboardMode();
    if (message.message == WM_KEYDOWN) OnKey(message);
    if (message.message == WM_CHAR && !OpenByMnemonic(message.wParam)) LeaveKeyboardMode();
    return message.message == WM_KEYDOWN || message.message == WM_CHAR;
}

void MenuBar::PaintBackground(HDC dc, const RECT& bar) const {
    Fill(dc, bar, Colours().dock);
}

void MenuBar::PaintItem(HDC dc, size_t index, const RECT& rect, Highlight highlight, bool) const {
    COLORREF ink = Colours().text;
    if (highlight == Highlight::Pressed) {
        Fill(dc, rect, Colours().bar);
        Outline(dc, rect, Colours().border);
    } else if (!g_openMenuBar) {
        ink = DrawHighlight(dc, rect, highlight);
    }
    DrawLabel(dc, Inflated(rect, 1 - kTextMargin, 0), menu_[index].text, ink, IsUpright() ? DT_LEFT : DT_CENTER);
}

bool MenuBar::OnControlMessage(UINT message, WPARAM, LPARAM lParam) {
    const std::optional<size_t> index = message == WM_COMMAND ? std::nullopt : ItemAt(PointOf(lParam));
    if (index) Open(*index, false);
    return true;
}

void MenuBar::Mark(std::optional<size_t> index) {
    if (marked_) SetItemState(*marked_, TBSTATE_MARKED, false);
    marked_ = index;
    if (!marked_) return;
    SetItemState(*marked_, TBSTATE_MARKED, true);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, ControlHandle(), OBJID_CLIENT, *marked_ + 1);
}

size_t MenuBar::Neighbour(size_t index, WPARAM arrow) const {
    return (index + (arrow == VK_RIGHT ? 1 : menu_.size() - 1)) % menu_.size();
}

bool MenuBar::OpenByMnemonic(wchar_t character) {
    const auto found =
        std::ranges::find_if(menu_, [&](const MenuEntry& entry) { return HasMnemonic(entry.text, character); });
    if (found == menu_.end()) return false;
    Open(found - menu_.begin(), true);
    return true;
}

void MenuBar::OnKey(const MSG& message) {
    switch (message.wParam) {
        case VK_LEFT:
        case VK_RIGHT:
            return Mark(Neighbour(*marked_, message.wParam));
        case VK_UP:
        case VK_DOWN:
        case VK_RETURN:
            return Open(*marked_, true);
        case VK_ESCAPE:
            return LeaveKeyboardMode();
        default:
            TranslateMessage(&message);
    }
}

// The system tracks one pop-up menu at a time. To pass on to a neighbour, the hook ends it and this loop opens the
// next.
void MenuBar::Open(size_t index, bool byKeyboard) {
    if (g_openMenuBar) return;
    LeaveKeyboardMode();
    const Unique<HHOOK, UnhookWindowsHookEx> hook(
        SetWindowsHookExW(WH_MSGFILTER, FilterHook, nullptr, GetCurrentThreadId()));
    g_openMenuBar = this;
    const ScopeExit closed([] { g_openMenuBar = nullptr; });
    lastPointer_ = CursorPosition();
    for (next_ = {index, byKeyboard}; next_ && next_->index < menu_.size();) {
        const Opening opening = *std::exchange(next_, std::nullopt);
        open_ = opening.index;
        SetItemState(open_, TBSTATE_PRESSED, true);
        UpdateWindow(ControlHandle());
        if (opening.byKeyboard) PostMessageW(site_.FrameHandle(), WM_KEYDOWN, VK_DOWN, 0);  // selects the first entry
        site_.Menus().ShowBeside(Menu(menu_[open_].children), ToScreen(ControlHandle(), ItemRect(open_)), IsUpright());
        SetItemState(open_, TBSTATE_PRESSED, false);
    }
    if (std::exchange(escaped_, false) && open_ < menu_.size()) Mark(open_);
}

LRESULT CALLBACK MenuBar::FilterHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == MSGF_MENU && g_openMenuBar && g_openMenuBar->FilterWhileOpen(*reinterpret_cast<const MSG*>(lParam))) {
        return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool MenuBar::FilterWhileOpen(const MSG& message) {
    const PopupMenus& menus = site_.Menus();
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN || IsButtonPress(message.message)) {
        escaped_ = message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE;
    }
    const auto itemUnderPointer = [&] {
        const bool onBar = WindowFromPoint(message.pt) == ControlHandle();
        return onBar ? ItemAt(FromScreen(ControlHandle(), message.pt)) : std::nullopt;
    };
    switch (message.message) {
        case WM_MOUSEMOVE: {
            // A menu that opens causes a move of its own, which must not undo what the keyboard has chosen.
            const POINT moved = message.pt - std::exchange(lastPointer_, message.pt);
            const std::optional<size_t> index = itemUnderPointer();
            if ((!moved.x && !moved.y) || !index || index == open_) return false;
            next_ = {*index, false};
            break;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (itemUnderPointer() != open_) return false;
            break;
        case WM_KEYDOWN: {
            const bool leftwards = message.wParam == VK_LEFT && !menus.IsInSubmenu();
            const bool rightwards = message.wParam == VK_RIGHT && !menus.IsOnSubmenuEntry();
            if (!leftwards && !rightwards) return false;
            next_ = {Neighbour(open_, message.wParam), true};
            break;
        }
        default:
            return false;
    }
    EndMenu();
    return true;
}
