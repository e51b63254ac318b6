#include "platform/ui/link_button.h"

#include <shellapi.h>

#include "platform/ui/look.h"

LinkButton::LinkButton(HWND button) : PaintedWindow(button) {
    LOGFONTW font{};
    GetObjectW(GetWindowFont(button), sizeof font, &font);
    font.lfUnderline = TRUE;
    font_.reset(CreateFontIndirectW(&font));
    const int width = LabelWidth(WindowText(button), DT_NOPREFIX, font_.get()) + 6;
    SetWindowPos(button, nullptr, 0, 0, width, Height(ClientRect(button)), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Listen();
}

bool LinkButton::Follow() const {
    constexpr INT_PTR kLastErrorCode = 32;
    const HINSTANCE result =
        ShellExecuteW(hwnd(), L"open", WindowText(hwnd()).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > kLastErrorCode;
}

void LinkButton::Paint(HDC dc) {
    const RECT client = ClientRect(hwnd());
    Fill(dc, client, GetSysColor(COLOR_BTNFACE));
    DrawLabel(dc, client, WindowText(hwnd()), Colours().accent, DT_CENTER | DT_NOPREFIX, font_.get());
    if (GetFocus() == hwnd()) DrawFocusRect(dc, &client);
}

LRESULT LinkButton::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETCURSOR:
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            Invalidate();
            break;
    }
    return PaintedWindow::OnMessage(message, wParam, lParam);
}
