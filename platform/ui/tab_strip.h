// A row of tabs: its geometry and its picture. It is a value, made anew whenever it is needed.
#pragma once

#include <optional>
#include <vector>

#include "platform/ui/images.h"
#include "platform/ui/layout/geometry.h"

class TabStrip {
public:
    // Documents have their tabs above them, with close buttons; panes have theirs below.
    enum class Kind { Documents, Panes };

    struct Tab {
        std::wstring text;
        Image image;
    };

    struct Hit {
        size_t index;
        bool onClose;

        bool operator==(const Hit&) const = default;
    };

    static int Thickness();

    // Tabs that do not fit become narrower, and then scroll so that the front one shows.
    TabStrip(Kind kind, const RECT& bounds, std::vector<Tab> tabs, size_t front);

    const RECT& Bounds() const { return bounds_; }
    const RECT& RectOf(size_t index) const { return rects_[index]; }
    std::optional<Hit> HitTest(POINT point) const;
    void Paint(HDC dc, std::optional<Hit> hot, bool active) const;

private:
    int NaturalWidth(const Tab& tab) const;
    void PaintTab(HDC dc, size_t index, std::optional<Hit> hot, bool active) const;
    Side ContentSide() const;

    Kind kind_;
    RECT bounds_;
    std::vector<Tab> tabs_;
    size_t front_;
    std::vector<RECT> rects_;
};
