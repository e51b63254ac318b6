// The small top-level window around a bar or a group of panes that floats.
#pragma once

#include "platform/ui/window.h"

class FloatingFrame : public Window {
public:
    struct Handlers {
        std::function<void()> close;
        std::function<void(const RECT&)> moved;  // by the user
        std::function<void()> captionPressed = {};
        std::function<void()> captionDoubleClicked = {};
    };

    // With WS_CAPTION among the styles it needs the caption's handlers. Its one child fills it.
    FloatingFrame(HWND owner, DWORD style, Handlers handlers);

    // It shows only while its owner does.
    void Show(HWND content, const RECT& onScreen);
    void Hide() const { SetShown(hwnd(), false); }
    SIZE OuterSize(SIZE content) const;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    Handlers handlers_;
    bool placing_ = false;
};
