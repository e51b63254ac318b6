#include "docwriter/truetype/cmap.h"

#include <optional>

#include "core/utf16.h"

namespace {

constexpr uint16_t kPlatformUnicode = 0;
constexpr uint16_t kPlatformMacintosh = 1;
constexpr uint16_t kPlatformWindows = 3;
constexpr uint16_t kFormatBytes = 0;
constexpr uint16_t kFormatSegments = 4;
constexpr uint16_t kFormatGroups = 12;
constexpr size_t kGroupSize = 12;

// The format, the length and the language. The length is wrong in many large fonts, so the table's end counts.
constexpr size_t kSubtableHeadSize = 6;

// Bounds the search in a table that lists one subtable over and over.
constexpr size_t kMaxSubtables = 16;

std::optional<uint16_t> LookUpByte(Bytes subtable, uint16_t character) {
    if (character > UINT8_MAX) return std::nullopt;
    const uint8_t glyph = TtfCursor(subtable, kSubtableHeadSize + character).U8();
    if (glyph == 0) return std::nullopt;
    return glyph;
}

// A segment that holds the character has the last word, even when it gives no glyph.
std::optional<uint16_t> LookUpSegment(Bytes subtable, uint16_t character) {
    TtfCursor in(subtable, kSubtableHeadSize);
    const size_t count = in.U16() / 2;
    in.Skip(3, sizeof(uint16_t));  // hints for a binary search
    TtfCursor ends(in.Take(count, sizeof(uint16_t)));
    in.U16();  // padding
    const Bytes starts = in.Take(count, sizeof(uint16_t));
    const Bytes deltas = in.Take(count, sizeof(uint16_t));
    const Bytes offsetsAndGlyphs = in.Rest();

    for (size_t i = 0; i < count; ++i) {
        if (ends.U16() < character) continue;
        const uint16_t start = TtfWordAt(starts, i);
        if (start > character) continue;
        const uint16_t delta = TtfWordAt(deltas, i);
        // An offset counts bytes from its own place.
        const uint16_t offset = TtfWordAt(offsetsAndGlyphs, i);
        if (offset == 0) return character + delta;
        const uint16_t glyph = TtfWordAt(offsetsAndGlyphs, i + offset / 2 + (character - start));
        return glyph == 0 ? 0 : glyph + delta;
    }
    return std::nullopt;
}

bool HasAllCharacters(uint16_t platform, uint16_t encoding) {
    constexpr uint16_t kWindowsFull = 10, kUnicodeFull = 4, kUnicodeFullWithVariants = 6;
    return (platform == kPlatformWindows && encoding == kWindowsFull) ||
           (platform == kPlatformUnicode && (encoding == kUnicodeFull || encoding == kUnicodeFullWithVariants));
}

// The groups of a map of all characters, each of a start, an end and the start's glyph. Empty when the map is damaged:
// the characters of 16 bits still have their own map.
Bytes GroupsOf(Bytes subtable) {
    constexpr size_t kHeadSize = 16;
    try {
        TtfCursor in(subtable);
        in.Skip(2, sizeof(uint16_t));  // the format and a reserved word
        const uint32_t length = in.U32();
        in.U32();  // the language
        const uint32_t count = in.U32();
        if (length < kHeadSize || count > (length - kHeadSize) / kGroupSize) return {};
        return in.Take(count, kGroupSize);
    } catch (const Malformed&) {
        return {};
    }
}

// The groups are in the order of their characters.
uint16_t LookUpGroup(Bytes groups, char32_t character) {
    size_t low = 0, high = groups.size() / kGroupSize;
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        TtfCursor group(groups, middle * kGroupSize);
        const uint32_t start = group.U32(), end = group.U32(), glyph = group.U32();
        if (character < start) {
            high = middle;
        } else if (character > end) {
            low = middle + 1;
        } else {
            const uint64_t found = uint64_t{glyph} + (character - start);
            return found > UINT16_MAX ? 0 : static_cast<uint16_t>(found);
        }
    }
    return 0;
}

}  // namespace

KXTtfCmap::KXTtfCmap(const KXTtfFace& face) {
    const Bytes table = face.Table(TtfTag("cmap"));
    TtfCursor in(table);
    in.U16();  // the version
    for (int left = in.U16(); left > 0 && subtables_.size() < kMaxSubtables; --left) {
        const uint16_t platform = in.U16();
        const uint16_t encoding = in.U16();
        const uint32_t offset = in.U32();
        if (platform == kPlatformMacintosh) continue;
        const Bytes subtable = TtfFrom(table, offset);
        const uint16_t format = TtfWordAt(subtable, 0);
        if (format == kFormatBytes || format == kFormatSegments) subtables_.push_back(subtable);
        if (format == kFormatGroups && groups_.empty() && HasAllCharacters(platform, encoding)) {
            groups_ = GroupsOf(subtable);
        }
    }
}

uint16_t KXTtfCmap::TtfCharToGlyph(char32_t character) const {
    if (character >= kBmpEnd) return LookUpGroup(groups_, character);
    for (const Bytes subtable : subtables_) {
        const auto lookUp = TtfWordAt(subtable, 0) == kFormatBytes ? LookUpByte : LookUpSegment;
        if (const auto glyph = lookUp(subtable, static_cast<uint16_t>(character))) return *glyph;
    }
    return 0;
}
