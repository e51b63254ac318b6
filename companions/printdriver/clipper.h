// The clip that each object needs. GDI keeps the metafile's clip as a region of pixels; a document takes one path.
#pragma once

#include <deque>
#include <span>

#include "companions/printdriver/outline.h"
#include "platform/win/handle.h"

// The union of the boxes. GDI joins them one at a time, in time that grows with the square of their count; here
// halves are joined, as in a merge sort.
UniqueRegion RegionOfBoxes(std::span<const RECT> boxes);

class Clipper {
public:
    // Nothing is drawn outside the frame.
    Clipper(HDC dc, const RECT& frame) : dc_(dc), frame_(frame) {}

    // Notes the finished path, which is about to become a clip, so that objects can have its curves rather than the
    // steps of its pixels.
    void RememberPath();

    // As IntersectClipRect or ExcludeClipRect, and OffsetClipRgn, which not on every system follow the whole transform.
    void Narrow(const RECT& box, bool exclude = false);
    void Shift(POINT offset);

    // Notes the mapping from the units of the device for which the page was drawn to the page, which is in force as
    // the page begins.
    void Begin();
    // As ExtSelectClipRgn with a region of such units; false where the mapping would turn them.
    bool Select(std::span<const RECT> boxes, int mode);

    // No clip for an object that shows whole, and one without figures for an object that is hidden.
    std::optional<Outline> ForBox(RECT bounds) const;

    // The same for an object that is to show only inside a shape.
    Outline ForShape(const Outline& shape) const;

private:
    struct ClipPath {
        Outline outline;
        UniqueRegion region;
    };

    UniqueRegion VisiblePart(const RECT& bounds) const;
    Outline Trace(HRGN region) const;

    HDC dc_;
    RECT frame_;
    Matrix device_;
    std::deque<ClipPath> paths_;  // the latest first
};
