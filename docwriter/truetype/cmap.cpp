#include "docwriter/truetype/cmap.h"

#include <optional>

namespace {

constexpr uint16_t kPlatformMacintosh = 1;
constexpr uint16_t kFormatBytes = 0;
constexpr uint16_t kFormatSegments = 4;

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

}  // namespace

KXTtfCmap::KXTtfCmap(const KXTtfFace& face) {
    const Bytes table = face.Table(TtfTag("cmap"));
    TtfCursor in(table);
    in.U16();  // the version
    for (int left = in.U16(); left > 0 && subtables_.size() < kMaxSubtables; --left) {
        const uint16_t platform = in.U16();
        in.U16();  // the encoding
        const uint32_t offset = in.U32();
        if (platform == kPlatformMacintosh) continue;
        const Bytes subtable = TtfFrom(table, offset);
        const uint16_t format = TtfWordAt(subtable, 0);
        if (format == kFormatBytes || format == kFormatSegments) subtables_.push_back(subtable);
    }
}

uint16_t KXTtfCmap::TtfCharToGlyph(uint16_t character) const {
    for (const Bytes subtable : subtables_) {
        const auto lookUp = TtfWordAt(subtable, 0) == kFormatBytes ? LookUpByte : LookUpSegment;
        if (const auto glyph = lookUp(subtable, character)) return *glyph;
    }
    return 0;
}
