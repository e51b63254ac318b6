// Adobe's four CJK character collections. make_cid_tables.py makes their tables when the project is built.
#pragma once

#include <cstdint>

constexpr uint16_t kNoCid = 1;  // the space's CID, too

struct CidCollection {
    const char* ordering;
    uint16_t unicodeToCid[0x10000];  // kNoCid for a character that the collection lacks
    uint16_t cidToUnicode[0x10000];  // U+25A1 for a CID without a character
};

extern const CidCollection kAdobeGB1;
extern const CidCollection kAdobeCNS1;
extern const CidCollection kAdobeJapan1;
extern const CidCollection kAdobeKorea1;
