// A dialog from a template among the program's resources, and the message box that goes with it.
#pragma once

#include "platform/ui/window.h"

class Dialog : Pinned {
public:
    virtual ~Dialog();

    // Answers the button that ended it.
    int DoModal(HWND owner);
    // Hidden, unless its template says otherwise. Throws std::runtime_error.
    void CreateModeless(HWND owner);

    HWND hwnd() const { return hwnd_; }

protected:
    explicit Dialog(UINT resource) : resource_(resource) {}

    virtual void OnInit() {}
    // OK and Cancel end the dialog.
    virtual void OnCommand(UINT id, UINT code);
    virtual void OnNotify(const NMHDR&) {}

    HWND Item(UINT id) const { return GetDlgItem(hwnd_, id); }
    LRESULT Send(UINT id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendDlgItemMessageW(hwnd_, id, message, wParam, lParam);
    }
    LRESULT SendText(UINT id, UINT message, const std::wstring& text) const {
        return Send(id, message, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // Keeps the focus from being stranded on a disabled control.
    void Enable(UINT id, bool enabled) const;
    void Focus(UINT id) const;
    void CentreOnOwner() const;

private:
    static INT_PTR CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Handle(UINT message, WPARAM wParam, LPARAM lParam);

    UINT resource_;
    HWND hwnd_ = nullptr;
};

// With the application's title as its caption.
int ShowMessage(HWND owner, const std::wstring& text, UINT flags = MB_OK | MB_ICONEXCLAMATION);
