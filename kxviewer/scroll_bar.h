// The standard scroll bars of a window.
#pragma once

#include <windows.h>

#include <algorithm>

// A bar that is not needed is disabled rather than hidden, so the client area keeps its size.
inline void SetScrollBar(HWND window, int bar, int maximum, int page, int position) {
    if (!window) return;
    const UINT shownPage = std::min(page, maximum + 1);  // as the bar itself limits it
    // Setting a bar redraws it, and a themed one takes longer over that than the pages do.
    SCROLLINFO info{sizeof info, SIF_ALL};
    const bool known = GetScrollInfo(window, bar, &info);
    if (known && info.nMax == maximum && info.nPage == shownPage && info.nPos == position) return;
    info = {sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, 0, maximum, shownPage, position};
    SetScrollInfo(window, bar, &info, TRUE);
}

// Unlike the one in a scroll message, it has 32 bits.
inline int TrackPosition(HWND window, int bar) {
    SCROLLINFO info{sizeof info, SIF_TRACKPOS};
    GetScrollInfo(window, bar, &info);
    return info.nTrackPos;
}
