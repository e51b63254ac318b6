// Filling and stroking paths.
#pragma once

#include "companions/vectorraster/painter.h"

void FillShape(const Painter& painter, Shape shape, COLORREF colour);

// The shape is the room in which the path's figures are put: kept from one path to the next, it saves making room
// for each of them, which costs as much as filling a small one.
void PaintPath(const Painter& painter, const PathObject& object, Shape& shape);
