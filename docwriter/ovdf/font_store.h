// The fonts of the document being written, and the outlines that its text needs.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "core/font.h"
#include "core/tree.h"
#include "docwriter/truetype/cmap.h"
#include "docwriter/truetype/gsub.h"

// The face of a run within the font data that came with the run.
class GlyphSource {
public:
    // The source, or the WRT_* code that says why the data is of no use.
    static std::variant<GlyphSource, int> Open(const KXFontInfo& font, const KXFontFile& file);

    // Adds the outlines that the font still lacks. A damaged glyph is left out; its character is drawn from the
    // installed face.
    void AddOutlines(std::wstring_view text, CKXFont& font) const;

private:
    GlyphSource(const KXTtfFace& face, const BYTE* glyphBits, bool vertical);

    void AddGlyph(wchar_t character, CKXFont& font) const;

    KXTtfFace face_;
    KXTtfCmap cmap_;
    std::optional<KXGsubState> verticalForms_;  // for a vertical run
    const BYTE* glyphBits_;
};

class FontStore {
public:
    struct Entry {
        uint32_t id;
        CKXFont font;
    };

    explicit FontStore(CKXPFontList& list) : list_(list) {}

    // The first run of a font gives its descriptor; every run gives the metric of its writing direction.
    Entry& GetOrAddFont(const KXFontInfo& info);

    // Puts each font into its node.
    void WriteFontData() const;

private:
    CKXPFontList& list_;
    std::map<std::wstring, Entry, std::less<>> entries_;  // by name2
};
