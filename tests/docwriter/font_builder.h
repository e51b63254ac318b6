// Tiny TrueType fonts, put together from tables that are written out by hand.
#pragma once

#include <map>
#include <string>

#include "core/bytes.h"

using FontTables = std::map<std::string, ByteBuffer>;

// Big-endian 16-bit values.
ByteBuffer Words(const std::vector<int>& values);
ByteBuffer operator+(ByteBuffer first, const ByteBuffer& second);

struct NameRecord {
    int platform;
    int encoding;
    int nameId;
    ByteBuffer text;
};
NameRecord UniqueName(std::wstring_view name);
ByteBuffer NameTable(const std::vector<NameRecord>& records);

// Each subtable with its platform.
ByteBuffer CmapTable(const std::vector<std::pair<int, ByteBuffer>>& subtables);

// A character map of format 12, whose groups give consecutive characters consecutive glyphs.
struct CharacterGroup {
    char32_t first;
    char32_t last;
    uint32_t firstGlyph;
};
ByteBuffer GroupsSubtable(const std::vector<CharacterGroup>& groups);

// In the names of a font file; both have the same length.
void Rename(ByteBuffer& file, std::wstring_view from, std::wstring_view to);

// Adds a subtable to the character map of a plain font file: a table of its own at the end of the file.
void AddCharacterMap(ByteBuffer& file, int platform, int encoding, const ByteBuffer& subtable);

// A face in which "A" is glyph 1, "B" glyph 2, and so on to "Z". The glyphs given start with glyph 1.
FontTables FaceOf(std::wstring_view uniqueName, const std::vector<ByteBuffer>& glyphs);

// A glyph of one point at (x, 0).
ByteBuffer DotGlyph(int x);

// A plain font for one face, a collection for several.
ByteBuffer FontFileOf(const std::vector<FontTables>& faces);
