// Makes a dialog's button look like a link. Its caption is the address.
#pragma once

#include "platform/ui/window.h"

class LinkButton : public PaintedWindow {
public:
    // The button must have the style BS_OWNERDRAW, so that it never paints itself.
    explicit LinkButton(HWND button);

    // Opens the address in the user's browser; false when that fails.
    bool Follow() const;

private:
    void Paint(HDC dc) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    UniqueFont font_;
};
