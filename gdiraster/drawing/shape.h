// Paths as GDI's paths and clip regions.
#pragma once

#include <optional>
#include <span>

#include "api/drawing.h"
#include "gdiraster/drawing/heavy_path.h"
#include "platform/win/gdi.h"

// Device pixels for each page unit, along the axis that has more of them.
double DeviceScaleOf(HDC dc);
double DeviceScaleOf(const XFORM& transform);

// GDI takes time and memory by the scan line even far outside the device, so coordinates are kept within this many
// page units of the origin. No page comes near it.
LONG CoordinateLimitOf(HDC dc);
LONG CoordinateLimitOf(const XFORM& transform);

RECT Limited(const RECT& box, LONG limit);

// The region of these boxes of device pixels, none of them empty.
UniqueRegion RegionOfBoxes(std::span<const RECT> boxes);

// Makes the path the device context's current one, and sets its fill rule.
void GdiBuildPath(HDC dc, const KXPPath& path);

// Narrows the clip to a path, if there is one, and restores the whole device context afterwards. Declare it after the
// objects that get selected.
class ScopedClip {
public:
    ScopedClip(HDC dc, const KXPPath* clip, const Checkpoint& checkpoint = {});

    void NarrowTo(const RECT& box) const;

private:
    HDC dc_;
    ScopedSaveDC saved_;
};
