// The standard scroll bars of a window.
#pragma once

#include <windows.h>

// A bar that is not needed is disabled rather than hidden, so the client area keeps its size.
inline void UpdateScrollBar(HWND window, int bar, int maximum, int page, int position) {
    const SCROLLINFO wanted{sizeof wanted, SIF_ALL | SIF_DISABLENOSCROLL, 0,
                            maximum,       static_cast<UINT>(page),       position};
    if (window) SetScrollInfo(window, bar, &wanted, TRUE);
}

// Unlike the one in a scroll message, it has 32 bits.
inline int TrackPosition(HWND window, int bar) {
    SCROLLINFO info{sizeof info, SIF_TRACKPOS};
    GetScrollInfo(window, bar, &info);
    return info.nTrackPos;
}
