// The registered messages by which the events of the controls reach the main frame. A sink posts one without data to
// the window that holds its control; that window reads the control and sends it on with the values.
#pragma once

#include <windows.h>

// wParam: the page count; lParam: the current page.
inline const UINT CURPAGE_CHANGED = RegisterWindowMessageW(L"CURPAGE_CHANGED");
// lParam: the ratio, in per cent.
inline const UINT RATIO_CHANGED = RegisterWindowMessageW(L"RATIO_CHANGED");
// lParam: the columns of thumbnails.
inline const UINT COLS_CHANGED = RegisterWindowMessageW(L"COLS_CHANGED");
// lParam: the page of the selected thumbnail.
inline const UINT SEL_CHANGED = RegisterWindowMessageW(L"SEL_CHANGED");
// lParam: the address of a BookMarkSelInfo, in both steps.
inline const UINT SEL_CHANGED_BM = RegisterWindowMessageW(L"SEL_CHANGED_BM");
// The parameters of the thumbnail pane's WM_SHOWWINDOW.
inline const UINT WM_MINI_SHOW = RegisterWindowMessageW(L"WM_MINI_SHOW");
// From the find dialog. Answers the page of the hit, -1 when there is none, or 0 without a document window.
inline const UINT KXFINDSTRING = RegisterWindowMessageW(L"KXFINDSTRING");

struct BookMarkSelInfo {
    wchar_t lab[64];
    long page;
    double rTop;  // below the top of the page, in pixels of the view
};
