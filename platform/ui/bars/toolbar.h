// A bar of buttons and boxes, with a button at its end that leads to customising it.
#pragma once

#include "platform/ui/bars/bar.h"
#include "platform/ui/bars/toolbar_box.h"
#include "platform/ui/layout/bar_layout.h"

class Toolbar : public Bar {
public:
    Toolbar(FrameSite& site, BarHolder& holder, UINT id);
    ~Toolbar() override { Destroy(); }

    void SetButtons(const std::vector<BarButton>& buttons);
    void Refresh() override;
    // Those that can take the focus now.
    std::vector<HWND> Boxes() const;

private:
    Item ItemFor(const BarButton& button) const;
    Image ImageOf(const BarButton& button) const;

    void PaintBackground(HDC dc, const RECT& bar) const override;
    void PaintItem(HDC dc, size_t index, const RECT& rect, Highlight highlight, bool enabled) const override;
    void Paint(HDC dc) override;
    void OnItemsPlaced() override;
    bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnNotify(NMHDR& header);
    void SetEndHot(bool hot);

    std::vector<BarButton> buttons_;
    std::map<size_t, std::unique_ptr<ToolbarBox>> boxes_;  // by the index of their button
    bool endHot_ = false;
};
