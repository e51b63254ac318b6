#include "platform/ui/dialog.h"

#include <stdexcept>

#include "platform/ui/resource.h"
#include "platform/win/library.h"

Dialog::~Dialog() {
    if (!hwnd_) return;
    SetWindowLongPtrW(hwnd_, DWLP_USER, 0);
    DestroyWindow(hwnd_);
}

int Dialog::DoModal(HWND owner) {
    return DialogBoxParamW(ThisModule(), MAKEINTRESOURCEW(resource_), owner, Procedure, reinterpret_cast<LPARAM>(this));
}

void Dialog::CreateModeless(HWND owner) {
    CreateDialogParamW(ThisModule(), MAKEINTRESOURCEW(resource_), owner, Procedure, reinterpret_cast<LPARAM>(this));
    if (!hwnd_) throw std::runtime_error("A dialog cannot be created.");
}

void Dialog::OnCommand(UINT id, UINT) {
    if (id == IDOK || id == IDCANCEL) EndDialog(hwnd_, id);
}

void Dialog::Enable(UINT id, bool enabled) const {
    if (!enabled && GetFocus() == Item(id)) SendMessageW(hwnd_, WM_NEXTDLGCTL, 0, FALSE);
    EnableWindow(Item(id), enabled);
}

void Dialog::Focus(UINT id) const {
    SendMessageW(hwnd_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(Item(id)), TRUE);
}

void Dialog::CentreOnOwner() const {
    const HWND owner = GetWindow(hwnd_, GW_OWNER);
    MONITORINFO monitor{sizeof monitor};
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : hwnd_, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    const SIZE size = SizeOf(ScreenRect(hwnd_));
    const RECT centred = Centred(IsWindowVisible(owner) && !IsIconic(owner) ? ScreenRect(owner) : work, size);
    MoveTo(hwnd_, RectAt({std::max(work.left, std::min(centred.left, work.right - size.cx)),
                          std::max(work.top, std::min(centred.top, work.bottom - size.cy))},
                         size));
}

INT_PTR CALLBACK Dialog::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<Dialog*>(lParam)->hwnd_ = window;
    }
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    return dialog && Guarded(false, [&] { return dialog->Handle(message, wParam, lParam); });
}

bool Dialog::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            CentreOnOwner();
            OnInit();
            return true;
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return true;
        case WM_NOTIFY:
            OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
            return false;
        case WM_NCDESTROY:
            hwnd_ = nullptr;
            return false;
        default:
            return false;
    }
}

int ShowMessage(HWND owner, const std::wstring& text, UINT flags) {
    return MessageBoxW(owner, text.c_str(), LoadText(IDS_APPLICATION_TITLE).c_str(), flags);
}
