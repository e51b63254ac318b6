// Laying a page out on sheets of paper.
#pragma once

#include <vector>

#include "api/drawing.h"
#include "viewovd/print/settings.h"

struct Paper {
    int dpiX;
    int dpiY;
    int width;  // in the printer's pixels
    int height;
};

// One sheet of a page. Its x runs along the paper's width, also when the page is turned.
struct PrintTile {
    // The page's resolutions along the paper's width and along its height.
    int baseDpiX;
    int baseDpiY;
    int rotation;
    // Where the page begins on the sheet, in page units.
    int originX;
    int originY;
    // It holds only a narrow rest of a split page, which is not worth a sheet when it is blank.
    bool remnant = false;

    bool operator==(const PrintTile&) const = default;
};

// The page as it is, else turned, else split in the direction that is not centred. None when it does not fit.
std::vector<PrintTile> LayoutTiles(const Paper& paper, const KXPPageInfo& page, const PrintSettings& settings);
