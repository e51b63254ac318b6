// The fonts of a document by their ids, for whoever draws or measures its text.
#pragma once

#include "api/raster.h"
#include "core/font.h"

class FontTable {
public:
    FontTable() = default;
    // Entries whose data does not load are left out. Of two fonts with one id, the first counts.
    explicit FontTable(std::span<const RipFontEntry> entries);

    // Null for an unknown id.
    const CKXFont* Find(int id) const;

private:
    std::map<int, CKXFont> fonts_;
};
