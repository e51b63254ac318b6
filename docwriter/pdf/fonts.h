// The installed faces that a PDF document uses. Each shows a character through the first of its fonts that can:
// - a single-byte font with "WinAnsiEncoding", for ASCII and the rest of code page 1252;
// - under a CJK code page, a font whose CIDs are those of the collection that belongs to it;
// - a font whose CIDs lead to the face's own glyphs, for everything else that the face has.
#pragma once

#include <array>
#include <map>
#include <variant>

#include "docwriter/pdf/cid_font.h"
#include "docwriter/pdf/document.h"
#include "docwriter/pdf/identity_encoders.h"
#include "docwriter/truetype/cmap.h"
#include "docwriter/truetype/directory.h"
#include "docwriter/truetype/installed_fonts.h"
#include "platform/win/mapped_file.h"

struct PdfGlyph {
    HPDF_Font font = nullptr;
    uint16_t code = 0;
    bool isCid = false;
    int width = 0;  // thousandths of the em
};

// One face. Its operations throw PdfError.
class PdfFontEntry : Pinned {
public:
    // With a subset tag, the glyphs that get used are embedded. The script may be null.
    PdfFontEntry(const PdfDocument& doc, const InstalledFace& installed, std::optional<std::string> subsetTag,
                 const CjkScript* script);

    // Refuses a character that would not show as itself: one that the face has no glyph for, or half of a surrogate
    // pair.
    const PdfGlyph& GlyphOf(char32_t character);

    // Once, before the document is saved.
    void Finish();

private:
    static constexpr wchar_t kAsciiEnd = 0x80;

    void Load(int faceIndex, bool embed);
    PdfGlyph NewGlyph(char32_t character);
    PdfGlyph NewByteGlyph(char32_t character, HPDF_BYTE code);
    PdfGlyph NewCollectionGlyph(char32_t character, uint16_t cid);
    PdfGlyph NewFaceGlyph(char32_t character);
    std::optional<HPDF_BYTE> WinAnsiCodeOf(char32_t character) const;
    uint16_t Use(char32_t character);

    const PdfDocument& doc_;
    const CjkScript* script_;
    MappedFile file_;  // the library reads the glyphs when it saves
    std::optional<KXTtfFace> embedded_;
    std::optional<KXTtfCmap> cmap_;  // for the characters beyond 16 bits, which the library does not map
    HPDF_FontDef face_ = nullptr;
    HPDF_Encoder winAnsi_ = nullptr;
    HPDF_Font byteFont_ = nullptr;
    HPDF_Font collectionFont_ = nullptr;
    HPDF_Font faceFont_ = nullptr;
    std::array<PdfGlyph, kAsciiEnd> asciiGlyphs_;
    std::map<char32_t, PdfGlyph> otherGlyphs_;
    PdfCodeUses byteUses_;
    PdfCodeUses collectionUses_;
    PdfCodeUses faceUses_;
    std::map<uint16_t, uint16_t> faceCidOfGlyph_;  // the first character's
    uint32_t nextSharedCid_ = 0;                   // past the glyphs, for another character of a glyph
};

class PdfFonts {
public:
    // Gives the document its encoders. Throws PdfError.
    PdfFonts(const PdfDocument& doc, const InstalledFonts& installed);

    // Each face is searched and loaded once, and its first use decides whether it is embedded. Throws PdfError.
    PdfFontEntry& Find(const wchar_t* uniqueName, bool embed);

    // Once, before the document is saved.
    void Finish();

private:
    using Loaded = std::unique_ptr<PdfFontEntry>;
    using Outcome = std::variant<Loaded, PdfError>;

    Outcome Load(const wchar_t* uniqueName, bool embed) const;

    const PdfDocument& doc_;
    const InstalledFonts& installed_;
    const CjkScript* script_;
    std::map<std::wstring, Outcome, std::less<>> faces_;
};
