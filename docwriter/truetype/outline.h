// The outlines of a face's glyphs, in font units.
#pragma once

#include "core/font.h"
#include "docwriter/truetype/directory.h"

// A composite glyph is its components one after the other. Throws Malformed for damaged data, for a face without
// TrueType outlines, and for a glyph that is nested too deeply or has more points than a document can store.
KXTtfOutline TtfGetGlyphOutline(const KXTtfFace& face, uint16_t glyph);

// The glyph itself and its components at every depth. Throws as TtfGetGlyphOutline.
std::vector<uint16_t> TtfGetGlyphParts(const KXTtfFace& face, uint16_t glyph);

// Whether the glyphs' data lies inside its table, one after the other. Throws Malformed when their places are missing.
bool TtfHasOrderedGlyphs(const KXTtfFace& face, uint16_t glyphCount);
