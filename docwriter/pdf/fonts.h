// The installed faces that a PDF document uses. ASCII goes through a single-byte font; other characters go through a
// second font, as CIDs of the collection that belongs to the system's code page.
#pragma once

#include <array>
#include <map>
#include <variant>

#include "docwriter/pdf/document.h"
#include "docwriter/pdf/identity_encoders.h"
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

    // Refuses a character that would not show as itself.
    const PdfGlyph& GlyphOf(wchar_t character);

    // Once, before the document is saved.
    void Finish();

private:
    static constexpr wchar_t kAsciiEnd = 0x80;

    void Load(int faceIndex, bool embed);
    PdfGlyph NewAsciiGlyph(wchar_t character);
    PdfGlyph NewCidGlyph(wchar_t character);
    int Use(wchar_t character);

    const PdfDocument& doc_;
    const CjkScript* script_;
    MappedFile file_;  // the library reads the glyphs when it saves
    std::optional<KXTtfFace> embedded_;
    HPDF_FontDef face_ = nullptr;
    HPDF_Font asciiFont_ = nullptr;
    HPDF_Font cidFont_ = nullptr;
    std::array<PdfGlyph, kAsciiEnd> asciiGlyphs_;
    std::map<wchar_t, PdfGlyph> cidGlyphs_;
    std::map<uint16_t, wchar_t> characterOfCid_;
};

class PdfFonts {
public:
    // Gives the document its CJK encoders. Throws PdfError.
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
