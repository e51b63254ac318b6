#include "tests/docwriter/font_builder.h"

#include <algorithm>
#include <stdexcept>

namespace {

ByteBuffer Long(size_t value) {
    return Words({static_cast<int>(value >> 16), static_cast<int>(value & 0xFFFF)});
}

ByteBuffer Tag(std::string_view tag) {
    return {tag.begin(), tag.end()};
}

ByteBuffer FaceAt(size_t start, const FontTables& tables) {
    const int count = tables.size();
    ByteBuffer directory = Words({1, 0, count, 0, 0, 0});
    const size_t firstTable = start + directory.size() + 16 * count;
    ByteBuffer contents;
    for (const auto& [tag, table] : tables) {
        directory = directory + Tag(tag) + Long(0) + Long(firstTable + contents.size()) + Long(table.size());
        contents = contents + table;
    }
    return directory + contents;
}

}  // namespace

ByteBuffer Words(const std::vector<int>& values) {
    ByteWriter out;
    for (const int value : values) {
        out.U16(__builtin_bswap16(value));
    }
    return out.Finish();
}

ByteBuffer operator+(ByteBuffer first, const ByteBuffer& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

NameRecord UniqueName(std::wstring_view name) {
    return {3, 1, 3, Words({name.begin(), name.end()})};
}

ByteBuffer NameTable(const std::vector<NameRecord>& records) {
    const int count = records.size();
    ByteBuffer table = Words({0, count, 6 + 12 * count});
    ByteBuffer strings;
    for (const auto& [platform, encoding, nameId, text] : records) {
        table = table + Words({platform, encoding, 0, nameId, std::ssize(text), std::ssize(strings)});
        strings = strings + text;
    }
    return table + strings;
}

ByteBuffer CmapTable(const std::vector<std::pair<int, ByteBuffer>>& subtables) {
    ByteBuffer table = Words({0, std::ssize(subtables)});
    ByteBuffer contents;
    for (const auto& [platform, subtable] : subtables) {
        table = table + Words({platform, 1}) + Long(4 + 8 * subtables.size() + contents.size());
        contents = contents + subtable;
    }
    return table + contents;
}

ByteBuffer GroupsSubtable(const std::vector<CharacterGroup>& groups) {
    constexpr size_t kHeadSize = 16, kGroupSize = 12;
    ByteBuffer table = Words({12, 0}) + Long(kHeadSize + kGroupSize * groups.size()) + Long(0) + Long(groups.size());
    for (const auto& [first, last, firstGlyph] : groups) {
        table = table + Long(first) + Long(last) + Long(firstGlyph);
    }
    return table;
}

void AddCharacterMap(ByteBuffer& file, int platform, int encoding, const ByteBuffer& subtable) {
    const auto wordAt = [&](size_t at) { return size_t{file.at(at)} << 8 | file.at(at + 1); };
    const auto longAt = [&](size_t at) { return wordAt(at) << 16 | wordAt(at + 2); };
    const auto putLong = [&](size_t at, size_t value) { std::ranges::copy(Long(value), file.begin() + at); };
    size_t record = 12;
    while (ByteBuffer(file.begin() + record, file.begin() + record + 4) != Tag("cmap")) {
        record += 16;
        if (record >= 12 + 16 * wordAt(4)) throw std::runtime_error("the font has no character map");
    }
    const ByteBuffer old(file.begin() + longAt(record + 8), file.begin() + longAt(record + 8) + longAt(record + 12));
    const size_t count = size_t{old.at(2)} << 8 | old.at(3);
    ByteBuffer table = Words({0, static_cast<int>(count + 1)});
    for (size_t i = 0; i < count; ++i) {
        const size_t at = 4 + 8 * i;
        table = table + ByteBuffer(old.begin() + at, old.begin() + at + 4);
        const size_t offset =
            size_t{old.at(at + 4)} << 24 | size_t{old.at(at + 5)} << 16 | size_t{old.at(at + 6)} << 8 | old.at(at + 7);
        table = table + Long(offset + 8);  // the new record comes before the subtables
    }
    table = table + Words({platform, encoding}) + Long(old.size() + 8);
    table = table + ByteBuffer(old.begin() + 4 + 8 * count, old.end()) + subtable;

    file.resize((file.size() + 3) & ~size_t{3});
    putLong(record + 8, file.size());
    putLong(record + 12, table.size());
    file = file + table;
}

FontTables FaceOf(std::wstring_view uniqueName, const std::vector<ByteBuffer>& glyphs) {
    FontTables tables = {
        {"name", NameTable({UniqueName(uniqueName)})},
        {"cmap", CmapTable({{3, Words({4, 24, 0, 2, 0, 0, 0, 'Z', 0, 'A', 1 - 'A', 0})}})},
        {"head", ByteBuffer(50) + Words({1, 0})},
        {"loca", Long(0) + Long(0)},
    };
    for (const ByteBuffer& glyph : glyphs) {
        tables["glyf"] = tables["glyf"] + glyph;
        tables["loca"] = tables["loca"] + Long(tables["glyf"].size());
    }
    return tables;
}

ByteBuffer DotGlyph(int x) {
    return Words({1, 0, 0, 0, 0, 0, 0}) + ByteBuffer{0x21} + Words({x});
}

ByteBuffer FontFileOf(const std::vector<FontTables>& faces) {
    if (faces.size() == 1) return FaceAt(0, faces[0]);
    ByteBuffer head = Tag("ttcf") + Words({1, 0}) + Long(faces.size());
    const size_t firstFace = head.size() + 4 * faces.size();
    ByteBuffer contents;
    for (const FontTables& face : faces) {
        head = head + Long(firstFace + contents.size());
        contents = contents + FaceAt(firstFace + contents.size(), face);
    }
    return head + contents;
}

void Rename(ByteBuffer& file, std::wstring_view from, std::wstring_view to) {
    for (const size_t characterSize : {1, 2}) {
        const auto encoded = [&](std::wstring_view name) {
            ByteBuffer bytes(name.size() * characterSize);
            for (size_t i = 0; i < name.size(); ++i) {
                bytes[(i + 1) * characterSize - 1] = name[i];
            }
            return bytes;
        };
        const ByteBuffer old = encoded(from);
        for (auto at = file.begin(); (at = std::search(at, file.end(), old.begin(), old.end())) != file.end();) {
            at = std::ranges::copy(encoded(to), at).out;
        }
    }
}
