// The standard scroll bars of a window.
#pragma once

#include <windows.h>

// A bar that is not needed is disabled rather than hidden, so the client area keeps its size.
inline void SetScrollBar(HWND window, int bar, int maximum, int page, int position) {
    if (!window) return;
    const SCROLLINFO wanted{sizeof wanted, SIF_ALL | SIF_DISABLENOSCROLL, 0, maximum, UINT(page), position};
    SCROLLINFO old{sizeof old, SIF_ALL};
    const bool known = GetScrollInfo(window, bar, &old);
    // A themed bar can take longer to draw than the pages do.
    const auto disabled = [](const SCROLLINFO& info) { return static_cast<int>(info.nPage) > info.nMax || !info.nMax; };
    const bool looksTheSame = (disabled(old) && disabled(wanted)) ||
                              (old.nMax == maximum && old.nPage == wanted.nPage && old.nPos == position);
    SetScrollInfo(window, bar, &wanted, !known || !looksTheSame);
}

// Unlike the one in a scroll message, it has 32 bits.
inline int TrackPosition(HWND window, int bar) {
    SCROLLINFO info{sizeof info, SIF_TRACKPOS};
    GetScrollInfo(window, bar, &info);
    return info.nTrackPos;
}
