// Filling and stroking paths.
#pragma once

#include "companions/vectorraster/painter.h"

void FillShape(const Painter& painter, Shape shape, COLORREF colour);

void PaintPath(const Painter& painter, const PathObject& object);
