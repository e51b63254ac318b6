// The frame's message loop, and the keys and wheel turns that it takes before they reach a window.
#include "platform/ui/frame.h"
#include "platform/ui/resource.h"

namespace {

// Keys that an edit box needs for itself, although they are the accelerators of commands.
bool IsEditingKey(const MSG& message) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    constexpr WPARAM kKeys[] = {'C', 'V', 'X', 'Z', VK_INSERT, VK_DELETE, VK_BACK};
    return std::ranges::count(kKeys, message.wParam) &&
           (SendMessageW(message.hwnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL);
}

// The frame whose loop runs; a program has one window thread.
FrameWindow* g_looping = nullptr;

}  // namespace

// Windows that run a message loop of their own, and pass its messages through CallMsgFilter with a code of the
// application's range, thus get the keys that the frame's loop would give them.
LRESULT CALLBACK FrameWindow::FilterMessage(int code, WPARAM wParam, LPARAM lParam) {
    auto& message = *reinterpret_cast<MSG*>(lParam);
    if (code >= MSGF_USER && g_looping && g_looping->hwnd() &&
        Guarded(false, [&] { return g_looping->PreTranslate(message); })) {
        return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int FrameWindow::RunMessageLoop() {
    g_looping = this;
    const Unique<HHOOK, UnhookWindowsHookEx> filter(
        SetWindowsHookExW(WH_MSGFILTER, FilterMessage, nullptr, GetCurrentThreadId()));
    const ScopeExit over([] { g_looping = nullptr; });
    MSG message;
    while (true) {
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (hwnd()) OnIdle();
            WaitMessage();
        } else if (message.message == WM_QUIT) {
            return message.wParam;
        } else if (!hwnd() || !Guarded(true, [&] { return PreTranslate(message); })) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
}

bool FrameWindow::PreTranslate(MSG& message) {
    if (bars_.TheMenuBar().PreTranslate(message) || TranslateWheel(message)) return true;
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || IsEditingKey(message)) return false;
    if (TranslateKey(message) || TranslateAcceleratorW(hwnd(), accelerators_, &message)) return true;
    DocumentWindow* active = documents_.Active();
    return active && IsWithin(active->hwnd(), message.hwnd) && active->PreTranslate(message);
}

void FrameWindow::OnIdle() {
    documents_.DeleteClosed();
    bars_.Refresh();
    panes_.Refresh();
    statusBar_.RefreshIndicators();
}

// The wheel turns the pane or document under the pointer, wherever the focus is.
bool FrameWindow::TranslateWheel(const MSG& message) const {
    if (message.message != WM_MOUSEWHEEL) return false;
    const HWND target = WindowFromPoint(PointOf(message.lParam));
    const bool inDocument = IsChild(documents_.hwnd(), target) && GetParent(target) != documents_.hwnd();
    if (!inDocument && !panes_.PaneAround(target)) return false;
    SendMessageW(target, message.message, message.wParam, message.lParam);
    return true;
}

bool FrameWindow::TranslateKey(const MSG& message) {
    const Pane* pane = panes_.PaneAround(message.hwnd);
    const WPARAM key = message.wParam;
    if (message.message == WM_SYSCHAR && key == L'-') {
        if (pane) panes_.ShowMenu(pane->Id(), StripOf(ScreenRect(pane->hwnd()), Side::Top, 0));
        if (!pane) documents_.ShowMenuOfActive();
        return true;
    }
    if (message.message != WM_KEYDOWN) return false;
    if (pane && key == VK_ESCAPE) {
        FocusDocument();
    } else if (IsKeyDown(VK_CONTROL) && (key == VK_TAB || key == VK_F6)) {
        documents_.ActivateNeighbour(!IsKeyDown(VK_SHIFT));
    } else if (IsKeyDown(VK_CONTROL) && key == VK_F4) {
        PostCommand(ID_FILE_CLOSE);
    } else {
        return false;
    }
    return true;
}

// Round the document, the open panes and the boxes of the toolbars.
void FrameWindow::FocusNeighbour(bool forwards) {
    std::vector<HWND> stops = {documents_.hwnd()};
    for (const Pane* pane : panes_.Panes()) {
        if (!panes_.Layout().closed.contains(pane->Id())) stops.push_back(pane->hwnd());
    }
    std::ranges::copy(bars_.Boxes(), std::back_inserter(stops));

    const size_t now =
        std::ranges::find_if(stops, [](HWND stop) { return IsWithin(stop, GetFocus()); }) - stops.begin();
    const HWND next = stops[(now + (forwards ? 1 : stops.size() - 1)) % stops.size()];
    if (const Pane* pane = panes_.PaneAround(next)) {
        panes_.Activate(pane->Id());
    } else if (next == documents_.hwnd()) {
        FocusDocument();
    } else {
        SetFocus(next);
    }
}
