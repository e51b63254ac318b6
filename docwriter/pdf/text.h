// Writing a run of text as PDF text, with every character where the driver's steps put it.
#pragma once

#include "docwriter/pdf/fonts.h"
#include "docwriter/pdf/page.h"

// Throws PdfError, before it draws, for a run that it cannot write whole.
void DrawPdfText(PdfPage& page, PdfFontEntry& face, const KXPText& text, const KXFontInfo& font, const KXPPath* clip,
                 const KXPMix* mix);
