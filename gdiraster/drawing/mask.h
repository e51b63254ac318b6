// Drawing through a one-bit mask: what is drawn shows where the mask is black, and the page stays where it is white.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "api/drawing.h"
#include "platform/win/handle.h"

// Where the device combines what it draws with what it holds: XOR what is drawn, AND the mask, and XOR it again, which
// cancels the first where the mask is white.
template <class Invert, class AndMask>
void ThroughMask(Invert invert, AndMask andMask) {
    invert();
    andMask();
    invert();
}

// Where it cannot: the black pixels of the mask, stretched over the page or repeating across it, become the clip, a
// band at a time.
class Stencil {
public:
    Stencil(HDC dc, const KXPBitmap& mask, const KXPBltPos& position);
    // The mask repeats from `origin`, a pixel to a unit of the page, over what the clip shows of `box`. A band holds a
    // bounded number of boxes, so the memory stays that of a band however large the box is.
    Stencil(HDC dc, const KXPBitmap& mask, POINT origin, const RECT& box);

    // Called for each band under its clip, with the band's edges on the page.
    using DrawBand = std::function<void(LONG top, LONG bottom)>;
    void Draw(const DrawBand& draw) const;

private:
    struct Repeat {
        POINT origin;
        RECT area;  // on the page
    };

    void DrawStretched(const DrawBand& draw) const;
    void DrawRepeated(const DrawBand& draw) const;
    bool RowsAreEqual(int a, int b) const;
    // The runs of pixels from `from` to before `to` in the mask's row that are not white.
    std::vector<std::pair<LONG, LONG>> InkedRuns(int y, LONG from, LONG to) const;
    void AddRuns(LONG top, LONG bottom, std::vector<RECT>& boxes) const;
    RECT OnPage(const RECT& box) const;
    UniqueRegion RegionOf(const std::vector<RECT>& boxes) const;
    void DrawWithin(const std::vector<RECT>& boxes, const DrawBand& draw) const;

    HDC dc_;
    const KXPBitmap& mask_;
    std::optional<KXPBltPos> position_;
    std::optional<Repeat> repeat_;
};
