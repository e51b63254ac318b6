// The encoders "Identity-H" and "Identity-V", whose two-byte codes are the CIDs of a character collection, and the
// encoder of the fonts whose CIDs lead to a face's own glyphs.
#pragma once

#include <hpdf.h>

#include "docwriter/pdf/cid_tables.h"

// Each registers both encoders. A document takes only one collection.
HPDF_STATUS UseIdentityEncodingsGB1(HPDF_Doc doc);
HPDF_STATUS UseIdentityEncodingsCNS1(HPDF_Doc doc);
HPDF_STATUS UseIdentityEncodingsJapan1(HPDF_Doc doc);
HPDF_STATUS UseIdentityEncodingsKorea1(HPDF_Doc doc);

// Registers kGlyphEncoding, whose CIDs belong to no collection ("Adobe-Identity-0"): a font made with it finds its
// glyphs only through its CIDToGIDMap, and its characters only through its ToUnicode map.
constexpr char kGlyphEncoding[] = "OrvelaGlyphs-H";
HPDF_STATUS UseGlyphEncoding(HPDF_Doc doc);

// kNoCid for a character that the collection lacks.
uint16_t UnicodeToCidGB1(wchar_t character);
uint16_t UnicodeToCidCNS1(wchar_t character);
uint16_t UnicodeToCidJapan1(wchar_t character);
uint16_t UnicodeToCidKorea1(wchar_t character);

// The collection that goes with an ANSI code page.
struct CjkScript {
    unsigned codePage;
    HPDF_STATUS (*useEncodings)(HPDF_Doc doc);
    uint16_t (*unicodeToCid)(wchar_t character);
};

// Null unless the code page is 932, 936, 949 or 950.
const CjkScript* ScriptOf(unsigned codePage);
