// What the menu bar and the toolbars have in common: a gripper and a row or a column of items.
#pragma once

#include <optional>

#include "platform/ui/frame_site.h"
#include "platform/ui/look.h"
#include "platform/ui/window.h"

class Bar;

class BarHolder {
public:
    virtual void DragBar(Bar& bar) = 0;
    virtual void ToggleFloating(Bar& bar) = 0;

protected:
    ~BarHolder() = default;
};

// The items are the buttons of a toolbar control, which tracks the mouse, shows the tool tips and speaks to screen
// readers. Only their picture is ours.
class Bar : public PaintedWindow {
public:
    UINT Id() const { return id_; }
    SIZE Measure(bool vertical) const;
    void Orient(bool vertical);
    // Brings the items up to date with their commands.
    virtual void Refresh() {}

protected:
    struct Item {
        UINT command;  // 0 for a gap
        std::wstring name;
        int width;
    };

    struct Shape {
        int itemHeight;
        int padding;    // across the bar
        int endLength;  // after the last item
        DWORD controlStyle;
    };

    Bar(FrameSite& site, BarHolder& holder, UINT id, const Shape& shape);

    // Gaps show only while the bar lies horizontally.
    void SetItems(std::vector<Item> items);
    HWND ControlHandle() const { return control_.hwnd(); }
    bool IsUpright() const { return vertical_; }
    RECT ItemRect(size_t index) const;
    std::optional<size_t> ItemAt(POINT inControl) const;
    void SetItemState(size_t index, BYTE flags, bool set);
    RECT EndRect() const;

    virtual void PaintBackground(HDC dc, const RECT& bar) const = 0;
    virtual void PaintItem(HDC dc, size_t index, const RECT& rect, Highlight highlight, bool enabled) const = 0;
    virtual void OnItemsPlaced() {}
    // True when the control is not to see the message.
    virtual bool OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

    void Paint(HDC dc) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    FrameSite& site_;

private:
    class Control : public PaintedWindow {
    public:
        Control(Bar& bar, DWORD style);
        LRESULT Send(UINT message, WPARAM wParam = 0, const void* lParam = nullptr) const {
            return SendMessageW(hwnd(), message, wParam, reinterpret_cast<LPARAM>(lParam));
        }

    private:
        void Paint(HDC dc) override { bar_.PaintControl(dc); }
        LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

        Bar& bar_;
    };

    SIZE ItemsSize(bool vertical) const;
    void FillControl();
    BYTE ItemState(size_t index) const;
    void PaintControl(HDC dc) const;

    BarHolder& holder_;
    UINT id_;
    Shape shape_;
    bool vertical_ = false;
    std::vector<Item> items_;
    Control control_;
};
