// The base of the engine's modal dialogs: an object bound to a window from the engine's own templates.
#pragma once

#include <windows.h>

#include <string>

#include "platform/win/scope.h"

class CKXWDlg : Pinned {
public:
    virtual ~CKXWDlg() = default;

    // What the dialog was ended with; -1 when it cannot be shown.
    INT_PTR DoModal(HWND parent, WORD templateId);

protected:
    // OK, Cancel and the close box end the dialog. A dialog passes on to this what it does not handle itself.
    virtual INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd() const { return hwnd_; }

    void EnableItem(int itemId, bool enable) const;
    void SetItemText(const std::wstring& text, int itemId) const;
    // At most 31 characters, which is plenty for a number.
    std::wstring GetItemText(int itemId) const;
    bool IsChecked(int itemId) const;
    LRESULT SendToItem(int itemId, UINT message, WPARAM wParam = 0, const void* data = nullptr) const;

private:
    static INT_PTR CALLBACK KXWndDlgProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
};
