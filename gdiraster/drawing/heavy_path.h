// Paths that cross themselves everywhere, with so many points that GDI would spend seconds on them in one call, without
// a chance to stop. Their regions are made here, by GDI's own rules, a band of rows at a time.
#pragma once

#include <functional>
#include <optional>

#include "api/drawing.h"
#include "core/scanline.h"
#include "platform/win/handle.h"

// Called between bands. It may throw to leave the rest undone.
using Checkpoint = std::function<void()>;

// The figures of a path where the device context's transform puts them; nothing for a path that is not heavy and
// tangled.
std::optional<Polygons> HeavyPolygons(HDC dc, const KXPPath& path);

// Narrows the device context's clip to the polygons.
void NarrowClipTo(HDC dc, const Polygons& polygons, bool winding, const Checkpoint& checkpoint);

// For a caller that draws many objects within one clip: the region of the last heavy clip, kept until the clip, the
// transform or the device context's clip changes.
class KeptClipRegion {
public:
    // In device pixels, for a clip whose polygons are heavy; null for any other clip.
    HRGN RegionOf(HDC dc, const KXPPath& clip, const Checkpoint& checkpoint);
    // Before the device context changes.
    void Forget() { kept_.Forget(); }

private:
    KeptScan<UniqueRegion> kept_;
};

// Fills the polygons with the device context's brush and raster operation.
void FillInBands(HDC dc, const Polygons& polygons, bool winding, const Checkpoint& checkpoint);
