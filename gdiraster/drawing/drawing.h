// Drawing a page's objects with GDI, on the screen and on a printer.
//
// Coordinates are page units: the caller sets the world transform. Drawing stays within the clip that the device
// context has, and leaves the device context as it was.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/text_run.h"
#include "gdiraster/drawing/heavy_path.h"
#include "platform/win/handle.h"
#include "platform/win/scope.h"

// How a device puts what is drawn on what it holds. PostScript printers have no raster operations, and not all of
// their drivers have patterns in colour: masks and colour keys become clips there, and patterns become pictures.
enum class Combining { RasterOperations, ClipsOnly };

// Both need an object that IsDrawable, and use its mask when it IsMasked.
void GdiDrawPath(HDC dc, const PathObject& object, Combining combining = Combining::RasterOperations);
// The checkpoint is called now and then while a heavy path is drawn, and may throw to leave it unfinished.
void GdiDrawPathWithCheckpoints(HDC dc, const PathObject& object, const Checkpoint& checkpoint,
                                Combining combining = Combining::RasterOperations);
void GdiDrawImage(HDC dc, const ImageObject& object, Combining combining = Combining::RasterOperations);

// Fills on a bitmap one after another that need no more than their figures: a solid colour without a pen, a clip or a
// mask, and straight figures clearly wider than a pixel. The brush, the operation and the fill mode of the device
// context are set for a run of them rather than for each, and given back when the run ends. GDI's own time for a path
// is mostly in making it, so a few such fills that share no pixel are made one path. Anything else drawn on the device
// context ends the run first.
class GdiPlainFills : Pinned {
public:
    explicit GdiPlainFills(HDC dc) : dc_(dc) {}
    ~GdiPlainFills() { End(); }

    // Fills the object as GdiDrawPath does, when it is such a fill, by the time the run ends. False for any other
    // object, with the run ended.
    bool Fill(const PathObject& object);
    // Fills what is still waiting, and gives the device context its state back.
    void End();

private:
    bool Begin();
    void Flush();

    struct Former {
        HGDIOBJ brush;
        std::optional<COLORREF> colour;  // of the device context's own brush, once it was set
        std::optional<int> operation;
        int fillMode;
    };

    HDC dc_;
    std::optional<bool> onBitmap_;
    // While a run lasts.
    std::optional<Former> former_;
    XFORM transform_{};
    LONG limit_ = 0;
    bool upright_ = false;
    COLORREF colour_ = 0;
    int operation_ = 0;
    int fillMode_ = 0;
    // The fills that wait, and the box of each, in page units.
    std::vector<POINT> points_;
    std::vector<INT> counts_;
    std::vector<RECT> boxes_;
};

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
