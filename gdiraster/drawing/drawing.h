// Drawing a page's objects with GDI, on the screen and on a printer.
//
// Coordinates are page units: the caller sets the world transform. Drawing stays within the clip that the device
// context has, and leaves the device context as it was.
#pragma once

#include <map>

#include "core/text_run.h"
#include "gdiraster/drawing/heavy_path.h"
#include "platform/win/handle.h"

// Both need an object that IsDrawable, and use its mask when it IsMasked.
void GdiDrawPath(HDC dc, const PathObject& object);
// The checkpoint is called now and then while a heavy path is drawn, and may throw to leave it unfinished.
void GdiDrawPathWithCheckpoints(HDC dc, const PathObject& object, const Checkpoint& checkpoint);
void GdiDrawImage(HDC dc, const ImageObject& object);

// Draws the runs of one font table with the installed fonts, which it keeps between runs.
class GdiText {
public:
    void Draw(HDC dc, const TextRun& run);

private:
    struct FontKey {
        int id;
        LONG width;
        LONG height;
        int escapement;
        uint16_t flags;

        auto operator<=>(const FontKey&) const = default;
    };

    HFONT FontFor(const TextRun& run, int escapement);

    std::map<FontKey, UniqueFont> fonts_;
};
