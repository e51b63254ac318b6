// Drawing a page's objects with GDI, on the screen and on a printer.
//
// Coordinates are page units: the caller sets the world transform. Drawing stays within the clip that the device
// context has, and leaves the device context as it was.
#pragma once

#include <map>

#include "core/text_run.h"
#include "gdiraster/drawing/heavy_path.h"
#include "platform/win/handle.h"

// How a device puts what is drawn on what it holds. PostScript printers have no raster operations, and not all of
// their drivers have patterns in colour: masks and colour keys become clips there, and patterns become pictures.
enum class Combining { RasterOperations, ClipsOnly };

// Both need an object that IsDrawable, and use its mask when it IsMasked.
void GdiDrawPath(HDC dc, const PathObject& object, Combining combining = Combining::RasterOperations);
// The checkpoint is called now and then while a heavy path is drawn, and may throw to leave it unfinished.
void GdiDrawPathWithCheckpoints(HDC dc, const PathObject& object, const Checkpoint& checkpoint,
                                Combining combining = Combining::RasterOperations);
void GdiDrawImage(HDC dc, const ImageObject& object, Combining combining = Combining::RasterOperations);

// Draws the runs of one font table with the installed fonts, which it keeps between runs.
class GdiText {
public:
    void Draw(HDC dc, const TextRun& run);

private:
    struct FontKey {
        int id;
        LONG height;  // of the em, in the units in which it is drawn
        int escapement;
        uint16_t flags;

        auto operator<=>(const FontKey&) const = default;
    };

    HFONT FontFor(const TextRun& run, int escapement, LONG height);

    std::map<FontKey, UniqueFont> fonts_;
};
