// A face's character map: from a UTF-16 unit to the index of its glyph.
#pragma once

#include "docwriter/truetype/directory.h"

class KXTtfCmap {
public:
    // Throws Malformed when the face has no "cmap" table, or its list of subtables is damaged.
    explicit KXTtfCmap(const KXTtfFace& face);

    // 0 when the face has no glyph for it. Throws Malformed.
    uint16_t TtfCharToGlyph(uint16_t character) const;

private:
    std::vector<Bytes> subtables_;  // those that are used, in the order in which they are tried
};
