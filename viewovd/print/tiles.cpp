#include "viewovd/print/tiles.h"

#include <algorithm>

namespace {

constexpr double kCentimetresPerInch = 2.54;
constexpr double kFarthestOffset = 1000;  // centimetres

// Only a damaged page needs more.
constexpr int64_t kMostSheets = 1000;

// One direction of the paper and the side of the page that lies along it, in page units.
struct Side {
    Side(int paperPixels, int paperDpi, uint32_t length, int dpi, bool centred, float centimetres)
        : dpi(dpi), length(length), room(int64_t{paperPixels} * dpi / paperDpi + 1) {
        offset = centimetres > 0 ? std::min<double>(centimetres, kFarthestOffset) * dpi / kCentimetresPerInch : 0;
        origin = centred ? (room - length) / 2 : offset;
    }

    bool Fits() const { return length <= room; }
    // By an inch of paper.
    bool IsAmplyNarrower() const { return length < room - dpi; }

    int dpi;
    int64_t length;
    int64_t room;
    int64_t offset;
    int64_t origin;  // on a single sheet
};

PrintTile TileOf(const Side& across, const Side& down, int rotation = 0) {
    return {across.dpi, down.dpi, rotation, static_cast<int>(across.origin), static_cast<int>(down.origin)};
}

// Moves the first sheet's origin on by the paper's length until the page is used up.
std::vector<PrintTile> Split(PrintTile tile, int PrintTile::*origin, const Side& side) {
    const int64_t end = side.offset + side.length;
    const int shortest = side.dpi / 2;  // half an inch
    if (side.length < shortest || end > std::min<int64_t>(kMostSheets * side.room, INT32_MAX)) return {};
    std::vector<PrintTile> tiles;
    for (int64_t done = 0; done < end; done += side.room) {
        tile.*origin = side.offset - done;
        tile.remnant = done > 0 && side.length - done < shortest;
        tiles.push_back(tile);
    }
    return tiles;
}

}  // namespace

std::vector<PrintTile> LayoutTiles(const Paper& paper, const KXPPageInfo& page, const PrintSettings& settings) {
    if (paper.dpiX <= 0 || paper.dpiY <= 0 || page.dpiX == 0 || page.dpiY == 0) return {};
    const auto acrossPaper = [&](uint32_t length, int dpi) {
        return Side(paper.width, paper.dpiX, length, dpi, settings.align & kCentreAcross, settings.hOffset);
    };
    const auto downPaper = [&](uint32_t length, int dpi) {
        return Side(paper.height, paper.dpiY, length, dpi, settings.align & kCentreDown, settings.vOffset);
    };

    const Side across = acrossPaper(page.width, page.dpiX);
    const Side down = downPaper(page.height, page.dpiY);
    const PrintTile upright = TileOf(across, down);
    if (across.Fits() && down.Fits()) return {upright};

    const Side turnedAcross = acrossPaper(page.height, page.dpiY);
    const Side turnedDown = downPaper(page.width, page.dpiX);
    if (settings.rotation != 0 && turnedAcross.Fits() && turnedDown.Fits()) {
        return {TileOf(turnedAcross, turnedDown, settings.rotation)};
    }

    if (settings.align & kCentreAcross && across.IsAmplyNarrower()) return Split(upright, &PrintTile::originY, down);
    if (settings.align & kCentreDown && down.IsAmplyNarrower()) return Split(upright, &PrintTile::originX, across);
    return {};
}
