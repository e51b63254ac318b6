#include "docwriter/pdf/font_check.h"

#include "docwriter/truetype/cmap.h"
#include "docwriter/truetype/names.h"
#include "docwriter/truetype/outline.h"

namespace {

// Indices of 16-bit fields in "head", "maxp" and "hhea".
constexpr size_t kUnitsPerEm = 9;
constexpr size_t kGlyphCount = 2;
constexpr size_t kMetricCount = 17;

void Require(bool condition) {
    if (!condition) throw Malformed("the font is damaged");
}

uint16_t GlyphCountOf(const KXTtfFace& face) {
    return TtfWordAt(face.Table(TtfTag("maxp")), kGlyphCount);
}

}  // namespace

void RequireLoadable(const KXTtfFace& face) {
    Require(face.HasWholeTables());
    Require(TtfWordAt(face.Table(TtfTag("head")), kUnitsPerEm) != 0);
    Require(TtfWordAt(face.Table(TtfTag("hhea")), kMetricCount) <= GlyphCountOf(face));
    // The library measures the heights of these two.
    const KXTtfCmap cmap(face);
    Require(cmap.TtfCharToGlyph('H') < GlyphCountOf(face) && cmap.TtfCharToGlyph('x') < GlyphCountOf(face));
}

void RequireEmbeddable(const KXTtfFace& face) {
    Require(TtfHasWholeNames(face) && TtfHasOrderedGlyphs(face, GlyphCountOf(face)));
}
