// The strip along a side of the frame with a button for each pane that hides itself there.
#pragma once

#include "platform/ui/panes/pane_group_window.h"

class AutoHideStrip : public PaintedWindow {
public:
    static int Thickness() { return TabStrip::Thickness(); }

    AutoHideStrip(HWND frame, PaneRequests& requests, Side side);

    void Present(std::vector<Pane*> panes);

private:
    std::vector<RECT> ButtonRects() const;
    Pane* PaneAt(POINT point) const;
    void PaintButton(HDC dc, RECT rect, const Pane& pane) const;

    void Paint(HDC dc) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetHot(Pane* pane);

    PaneRequests& requests_;
    Side side_;
    std::vector<Pane*> panes_;
    Pane* hot_ = nullptr;
};
