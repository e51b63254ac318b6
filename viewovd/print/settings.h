// What the user has chosen in the print dialog.
#pragma once

#include <string>

constexpr int kAllPages = 0;
constexpr int kCurrentPage = -1;

constexpr int kQuarterTurn = 90;

constexpr int kCentreAcross = 0x1;
constexpr int kCentreDown = 0x2;

struct PrintSettings {
    std::wstring printerName;
    int firstPage = kAllPages;  // or kCurrentPage, or a page counted from 1
    int pageSpan = 0;           // the pages from there on
    int copies = 1;
    int rotation = kQuarterTurn;  // 0 when no page may be turned
    int align = 0;                // kCentre*
    // In centimetres, for a direction that is not centred.
    float hOffset = 0;
    float vOffset = 0;
};
