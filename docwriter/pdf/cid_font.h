// The font objects through which a face shows CIDs, and the way back from any font's codes to the characters. They
// list only the codes that the document uses.
#pragma once

#include <map>

#include "docwriter/pdf/document.h"

// What a code of a font stands for.
struct PdfCodeUse {
    char32_t character;
    uint16_t glyph;  // in the face
};
using PdfCodeUses = std::map<uint16_t, PdfCodeUse>;

// Throws PdfError. The document has the encoder, which is "Identity-H" of a collection or kGlyphEncoding.
HPDF_Font NewCidFont(const PdfDocument& doc, HPDF_FontDef face, const char* encoding);
// Once, before saving: gives each CID its glyph and width, and tells readers the character. Throws PdfError.
void FinishCidFont(const PdfDocument& doc, HPDF_Font font, const PdfCodeUses& uses);

// Once, before saving: tells readers the character of each byte that a single-byte font shows. Throws PdfError.
void FinishByteFont(const PdfDocument& doc, HPDF_Font font, const PdfCodeUses& uses);
