// Drawing a run of text.
#pragma once

#include "companions/vectorraster/glyph_cache.h"
#include "companions/vectorraster/painter.h"

void PaintText(const Painter& painter, const TextRun& run, GlyphCache& cache);
