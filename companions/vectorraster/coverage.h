// Shapes filled by GDI's rules into masks: for clips, which then cost no more than their rows and edges, and for heavy
// paths that are tangled, which then show the same pixels as with GDI.
#pragma once

#include "companions/vectorraster/cairo_library.h"
#include "companions/vectorraster/shape.h"
#include "core/scanline.h"
#include "raster/plug_in.h"

class Painter;

// Fully opaque where the shape is, transparent elsewhere, over the area in the coordinates of the shape. Asks the
// query every few rows.
UniqueImage CoverageMask(const Polygons& polygons, bool winding, const RECT& area, const StopQuery& stop);

// The mask of the fill of a path that IsHeavy and IsTangled, over the part of the bounds that the painter can reach;
// null for any other path.
UniqueImage SharpFill(const Painter& painter, const Shape& shape, const KXPPath& path, const RECT& bounds);
