// Dragging with the mouse, and the outline that shows where the dragged thing would land.
#pragma once

#include "platform/ui/window.h"

// Follows the mouse, in screen coordinates, from the press that is being handled until the button is let go. True
// when it was dragged and dropped; false after a mere click, Esc or another button.
bool TrackDrag(HWND window, const std::function<void(POINT)>& onMove);

// Where the mouse was pressed, on the screen.
POINT PressPosition();

// A window above all others that never takes the focus or the mouse.
WindowSpec OverlaySpec(HWND owner);

class DropOutline : PaintedWindow {
public:
    explicit DropOutline(HWND owner);

    void Show(const RECT& onScreen);
    void Hide() const { SetShown(hwnd(), false); }

private:
    void Paint(HDC dc) override;
};
