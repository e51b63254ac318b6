// The font object through which a face shows CIDs. It lists only the characters that the document uses.
#pragma once

#include <map>

#include "docwriter/pdf/document.h"

// Both throw PdfError. The document has its identity encoders.
HPDF_Font NewCidFont(const PdfDocument& doc, HPDF_FontDef face);
// Once, before saving: gives each CID its character's glyph and width, and tells readers the character.
void FinishCidFont(const PdfDocument& doc, HPDF_Font font, const std::map<uint16_t, wchar_t>& characterOfCid);
