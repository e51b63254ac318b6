// The vertical forms of a face's glyphs: the feature "vert" of its "GSUB" table.
#pragma once

#include "docwriter/truetype/directory.h"

class KXGsubState {
public:
    // A face whose table is absent or damaged has no vertical forms.
    explicit KXGsubState(const KXTtfFace& face);

    // 0 when the glyph has no vertical form, or the table is damaged where that would stand.
    uint16_t TtfSubstituteVertical(uint16_t glyph) const;

private:
    void AddLookup(Bytes lookup);

    std::vector<Bytes> substitutions_;  // in the order in which they are tried
};
