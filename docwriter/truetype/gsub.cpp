#include "docwriter/truetype/gsub.h"

#include <optional>

namespace {

constexpr uint16_t kSingleSubstitution = 1;  // a lookup's type
constexpr uint16_t kByDelta = 1;             // a substitution's format
constexpr uint16_t kGlyphList = 1;           // a coverage's format

// Bounds the work in a table that lists the same parts over and over. Real fonts have one or two.
constexpr size_t kMaxSubstitutions = 64;

// The indices of the lookups of the first "vert" feature, whatever its script.
Bytes VerticalLookups(Bytes featureList) {
    TtfCursor in(featureList);
    for (int left = in.U16(); left > 0; --left) {
        const uint32_t tag = in.U32();
        const uint16_t offset = in.U16();
        if (tag != TtfTag("vert")) continue;
        TtfCursor feature(featureList, offset);
        feature.U16();  // its parameters
        return feature.Take(feature.U16(), sizeof(uint16_t));
    }
    return {};
}

std::optional<size_t> CoverageIndex(Bytes coverage, uint16_t glyph) {
    TtfCursor in(coverage);
    const bool isList = in.U16() == kGlyphList;
    size_t before = 0;
    for (int left = in.U16(); left > 0; --left) {
        const uint16_t first = in.U16();
        const uint16_t last = isList ? first : in.U16();
        if (!isList) in.U16();  // what the range says its first index is
        if (first <= glyph && glyph <= last) return before + (glyph - first);
        before += last - first + 1;
    }
    return std::nullopt;
}

std::optional<uint16_t> Apply(Bytes substitution, uint16_t glyph) {
    TtfCursor in(substitution);
    const uint16_t format = in.U16();
    const auto index = CoverageIndex(TtfFrom(substitution, in.U16()), glyph);
    if (!index) return std::nullopt;
    if (format == kByDelta) return glyph + in.U16();
    return TtfWordAt(in.Take(in.U16(), sizeof(uint16_t)), *index);
}

}  // namespace

KXGsubState::KXGsubState(const KXTtfFace& face) {
    const Bytes table = face.Table(TtfTag("GSUB"));
    if (table.empty()) return;
    try {
        TtfCursor in(table);
        in.U32();  // the version
        in.U16();  // the script list
        TtfCursor indices(VerticalLookups(TtfFrom(table, in.U16())));
        const Bytes lookupList = TtfFrom(table, in.U16());
        TtfCursor list(lookupList);
        const Bytes offsets = list.Take(list.U16(), sizeof(uint16_t));
        while (!indices.Rest().empty()) {
            AddLookup(TtfFrom(lookupList, TtfWordAt(offsets, indices.U16())));
        }
    } catch (const Malformed&) {
        substitutions_.clear();
    }
}

void KXGsubState::AddLookup(Bytes lookup) {
    TtfCursor in(lookup);
    if (in.U16() != kSingleSubstitution) return;
    in.U16();  // its flags
    for (int left = in.U16(); left > 0 && substitutions_.size() < kMaxSubstitutions; --left) {
        substitutions_.push_back(TtfFrom(lookup, in.U16()));
    }
}

uint16_t KXGsubState::TtfSubstituteVertical(uint16_t glyph) const try {
    for (const Bytes substitution : substitutions_) {
        if (const auto form = Apply(substitution, glyph)) return *form;
    }
    return 0;
} catch (const Malformed&) {
    return 0;
}
