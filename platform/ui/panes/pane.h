// The base of a window that docks beside the documents.
#pragma once

#include "platform/ui/images.h"
#include "platform/ui/window.h"

class Pane : public PaintedWindow {
public:
    UINT Id() const { return id_; }
    std::wstring Title() const { return WindowText(hwnd()); }
    const Image& Icon() const { return icon_; }

protected:
    Pane(HWND frame, UINT id, std::wstring title, Image icon)
        : PaintedWindow(
              {.className = WindowClass(L"Orvela.Pane"), .text = std::move(title), .parent = frame, .id = id}),
          id_(id),
          icon_(icon) {}

private:
    UINT id_;
    Image icon_;
};
