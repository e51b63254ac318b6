#include "platform/ui/documents/document_window.h"

#include "platform/ui/documents/document_area.h"
#include "platform/ui/resource.h"

DocumentWindow::DocumentWindow(DocumentArea& area)
    : Window({.className = WindowClass(L"Orvela.Document", DefMDIChildProcW, 0),
              .exStyle = WS_EX_MDICHILD,
              .rect = ClientRect(area.hwnd()),
              .parent = area.hwnd()}),
      area_(area) {}

bool DocumentWindow::IsActive() const {
    return area_.Active() == this;
}

std::wstring DocumentWindow::Name() const {
    const std::wstring title = WindowText(hwnd());
    return title.empty() ? LoadText(IDS_UNTITLED) : title;
}

LRESULT DocumentWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            area_.Close(*this);
            return 0;
        case WM_MDIACTIVATE:
            if (reinterpret_cast<HWND>(lParam) == hwnd()) area_.OnActivated(*this);
            break;
        case WM_SYSCOMMAND:
            // A maximised document is one that fills its tab group.
            if ((wParam & kSystemCommandMask) != SC_MAXIMIZE) break;
            area_.ShowAsTabs();
            area_.Activate(*this);
            return 0;
    }
    return Window::OnMessage(message, wParam, lParam);
}
