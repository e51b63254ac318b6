// The faces of a TrueType file or collection, and their tables. All of it points into the caller's font data.
#pragma once

#include "docwriter/truetype/ttf_cursor.h"

class KXTtfFace {
public:
    // Throws Malformed when the table records are not there.
    KXTtfFace(Bytes font, uint32_t directoryOffset);

    size_t TableCount() const;
    // Whether the data holds all of every table.
    bool HasWholeTables() const;
    // As much of a table as the data holds; empty when the face lacks it. face.Table(TtfTag("cmap")).
    Bytes Table(uint32_t tag) const;

private:
    Bytes font_;
    Bytes records_;
};

struct KXTtfDirectory {
    bool isCollection;
    std::vector<KXTtfFace> faces;
};

// Throws Malformed.
KXTtfDirectory TtfParseDirectory(Bytes font);
