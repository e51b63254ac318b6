// The geometry of a text run: how large its characters are, how they are turned, and where each of them lands.
#pragma once

#include <optional>
#include <string>

#include "core/font_table.h"
#include "core/page_objects.h"

// The smallest integer that is not below the length of the vector (a, b).
uint32_t IntHypot(uint32_t a, uint32_t b);

// The name that GDI knows the font by: with "@" for vertical text, and cut to fit a LOGFONT.
std::wstring FaceNameOf(const KXFontDesc& font, uint16_t textFlags);

struct PlacedChar {
    wchar_t code;
    POINT pen;  // on the baseline, in page units
};

// A text object together with its font.
struct TextRun : TextObject {
    // Nothing when the mix has no transform, or when the font is unknown or has no descriptor.
    static std::optional<TextRun> Resolve(const TextObject& object, const FontTable& fonts);

    bool Has(uint16_t textFlag) const { return text.flags & textFlag; }
    // Counter-clockwise on the page, in tenths of a degree.
    int Escapement() const;
    // From the top of the cell down to the baseline, in page units.
    int Ascent() const;
    // The width of the characters to their height, as the transform has it before the cell is rounded.
    double Stretch() const;
    // The character's record for searching and selecting.
    ViewObjInfo Describe(const PlacedChar& placed) const;

    const CKXFont& font;
    SIZE cell;  // the em's width and height in page units, each at most INT16_MAX
    std::vector<PlacedChar> chars;
};
