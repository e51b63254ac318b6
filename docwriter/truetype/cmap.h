// A face's character map: from a character to the index of its glyph.
#pragma once

#include "docwriter/truetype/directory.h"

class KXTtfCmap {
public:
    // Throws Malformed when the face has no "cmap" table, or its list of subtables is damaged.
    explicit KXTtfCmap(const KXTtfFace& face);

    // 0 when the face has no glyph for it. Throws Malformed.
    uint16_t TtfCharToGlyph(char32_t character) const;

private:
    std::vector<Bytes> subtables_;  // those of 16-bit characters that are used, in the order in which they are tried
    Bytes groups_;                  // of the first sound map of all characters, beyond the 16 bits too; 12 bytes each
};
