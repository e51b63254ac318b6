// The outlines of a document font's characters: the stored ones, else those of the installed face.
#pragma once

#include "api/drawing.h"
#include "companions/vectorraster/shape.h"
#include "core/font.h"

// In ems from the pen, x along the baseline and y downwards.
struct GlyphOutline {
    Shape shape;
    double advance = 0;
    double boldness = 0;  // the width of a line to draw around the shape
};

// Above the baseline, in ems; 0 when unknown.
struct LetterHeights {
    double small = 0;
    double capital = 0;
};

// Whether the character fills an em square, as those of East Asia do.
bool IsFullWidth(char32_t character);

class Typeface {
public:
    static constexpr uint16_t kStyleFlags = KXP_TEXT_BOLD | KXP_TEXT_ITALIC | KXP_TEXT_VERTICAL;

    // The font must have a descriptor, and outlive this.
    Typeface(const CKXFont& font, uint16_t style);

    GlyphOutline Outline(char32_t character);
    LetterHeights Heights();

private:
    const CKXFont::Glyph* FindStored(char32_t character, bool verticalForm) const;
    GlyphOutline Stored(const CKXFont::Glyph& glyph, bool upright) const;
    GlyphOutline Installed(char32_t character);
    void StandWhereGdiDoes(GlyphOutline& outline, char32_t character, bool installed);
    // Where GDI puts the ink of the installed face's glyph, in ems from the pen.
    std::optional<Box> InstalledBox(char32_t character);
    HFONT InstalledFont();
    double TopOfAny(std::u32string_view letters);

    const CKXFont& font_;
    uint16_t style_;
    UniqueFont installed_;
};
