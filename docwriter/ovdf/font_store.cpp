#include "docwriter/ovdf/font_store.h"

#include "api/doc_writer.h"
#include "docwriter/truetype/names.h"
#include "docwriter/truetype/outline.h"
#include "platform/win/text.h"

namespace {

constexpr uint32_t kMinFontSize = 10;

KXFontDesc DescriptorOf(const KXFontInfo& info) {
    KXFontDesc descriptor{static_cast<uint16_t>(info.flags & ~KXFONT_VERTICAL), info.emSize, info.italicAngle,
                          info.extra};
    WcsCopy(descriptor.name1, info.name1);
    WcsCopy(descriptor.name2, info.name2);
    return descriptor;
}

}  // namespace

std::variant<GlyphSource, int> GlyphSource::Open(const KXFontInfo& font, const KXFontFile& file) {
    if (!file.data || file.size < kMinFontSize) return WRT_NOTHING;
    KXTtfDirectory directory;
    try {
        directory = TtfParseDirectory(BytesAt(file.data, file.size));
    } catch (const Malformed&) {
        return WRT_FAILED;
    }
    const auto index = TtfFindFace(directory, font.name2, FontOrigin::Driver);
    if (!index) return WRT_UNSUPPORTED;
    try {
        return GlyphSource(directory.faces[*index], file.glyphBits, font.flags & KXFONT_VERTICAL);
    } catch (const Malformed&) {
        return WRT_NO_CMAP;
    }
}

GlyphSource::GlyphSource(const KXTtfFace& face, const BYTE* glyphBits, bool vertical)
    : face_(face), cmap_(face), glyphBits_(glyphBits) {
    if (vertical) verticalForms_.emplace(face);
}

void GlyphSource::AddOutlines(std::wstring_view text, CKXFont& font) const {
    for (const wchar_t character : text) {
        if (character <= L' ' || font.FindGlyph(character, verticalForms_.has_value())) continue;
        try {
            AddGlyph(character, font);
        } catch (const Malformed&) {
            continue;
        }
    }
}

void GlyphSource::AddGlyph(wchar_t character, CKXFont& font) const {
    const uint16_t upright = cmap_.TtfCharToGlyph(character);
    if (upright == 0) return;
    const uint16_t form = verticalForms_ ? verticalForms_->TtfSubstituteVertical(upright) : 0;
    const bool vertical = form != 0;
    if (font.FindGlyph(character, vertical)) return;

    // The outline first: the driver's set has no length, and a bit only for the glyphs that the face has.
    const uint16_t glyph = vertical ? form : upright;
    KXTtfOutline outline = TtfGetGlyphOutline(face_, glyph);
    const bool marked = !glyphBits_ || (glyphBits_[glyph / 8] & 0x80 >> glyph % 8);
    font.AddGlyph(character, vertical, marked, std::move(outline));
}

FontStore::Entry& FontStore::GetOrAddFont(const KXFontInfo& info) {
    const std::wstring_view key = info.name2;
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        found = entries_.emplace(key, Entry{list_.AddFont(key)}).first;
        found->second.font.SetDescriptor(DescriptorOf(info));
    }
    found->second.font.SetMetric(info.flags & KXFONT_VERTICAL, {info.metricLow, info.ascent});
    return found->second;
}

void FontStore::WriteFontData() const {
    for (const auto& [key, entry] : entries_) {
        list_.FindById(entry.id)->SetAttr("DATA", entry.font.Save());
    }
}
