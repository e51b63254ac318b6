// The papers that the printer offers.
#include <iterator>

#include "api/sheet_host.h"

namespace {

// Applications store these names with their documents, so their spelling stays as it is.
constexpr PaperInfo PaperTable[] = {
    {DMPAPER_LETTER, 2159, 2794, L"letter"},
    {DMPAPER_LETTERSMALL, 2159, 2794, L"letter small"},
    {DMPAPER_TABLOID, 2794, 4318, L"tabloid"},
    {DMPAPER_LEDGER, 4318, 2794, L"ledger"},
    {DMPAPER_LEGAL, 2159, 3556, L"legal"},
    {DMPAPER_STATEMENT, 1397, 2159, L"statement"},
    {DMPAPER_EXECUTIVE, 1841, 2667, L"Executive"},
    {DMPAPER_A3, 2970, 4200, L"A3"},
    {DMPAPER_A4, 2100, 2970, L"A4"},
    {DMPAPER_A4SMALL, 2100, 2970, L"A4 small"},
    {DMPAPER_A5, 1480, 2100, L"A5"},
    {DMPAPER_B4, 2500, 3540, L"B4"},
    {DMPAPER_B5, 1820, 2570, L"B5"},
    {DMPAPER_FOLIO, 2159, 3302, L"folio"},
    {DMPAPER_QUARTO, 2150, 2750, L"quarto"},
    {DMPAPER_10X14, 2540, 3556, L"10 X 14"},
    {DMPAPER_11X17, 2794, 4318, L"11 X 17"},
    {DMPAPER_NOTE, 2159, 2794, L"note"},
    {DMPAPER_ENV_9, 984, 2254, L"env 9"},
    {DMPAPER_ENV_10, 1048, 2413, L"env 10"},
    {DMPAPER_ENV_11, 1143, 2635, L"env 11"},
    {DMPAPER_ENV_12, 1206, 2794, L"env 12"},
    {DMPAPER_ENV_14, 1270, 2921, L"env 14"},
    {DMPAPER_ENV_DL, 1100, 2200, L"env DL"},
    {DMPAPER_ENV_C5, 1620, 2290, L"env C5"},
    {DMPAPER_ENV_C3, 3240, 4580, L"env C3"},
    {DMPAPER_ENV_C4, 2290, 3240, L"env C4"},
    {DMPAPER_ENV_C6, 1140, 1620, L"env C6"},
    {DMPAPER_ENV_C65, 1140, 2290, L"env C65"},
    {DMPAPER_ENV_B4, 2500, 3530, L"env B4"},
    {DMPAPER_ENV_B5, 1760, 2500, L"env B5"},
    {DMPAPER_ENV_B6, 1760, 1250, L"env B6"},
    {DMPAPER_ENV_ITALY, 1100, 2300, L"env italy"},
    {DMPAPER_ENV_MONARCH, 984, 1905, L"env monarch"},
    {DMPAPER_ENV_PERSONAL, 921, 1651, L"env personal"},
    {DMPAPER_FANFOLD_US, 3778, 2794, L"fanfold us"},
    {DMPAPER_FANFOLD_STD_GERMAN, 2159, 3048, L"fanfold std german"},
    {DMPAPER_FANFOLD_LGL_GERMAN, 2159, 3302, L"fanfold lgl german"},
    {DMPAPER_ISO_B4, 2500, 3530, L"ISO B4"},
    {DMPAPER_JAPANESE_POSTCARD, 1000, 1480, L"japanese post card"},
    {DMPAPER_9X11, 2286, 2794, L"9 X 11"},
    {DMPAPER_10X11, 2540, 2794, L"10 X 11"},
    {DMPAPER_15X11, 3810, 2794, L"15 X 11"},
    {DMPAPER_ENV_INVITE, 2200, 2200, L"env invite"},
    {DMPAPER_LETTER_EXTRA, 2413, 3048, L"letter extra"},
    {DMPAPER_LEGAL_EXTRA, 2413, 3810, L"legal extra"},
    {DMPAPER_TABLOID_EXTRA, 2969, 4572, L"tabloid Extra"},
    {DMPAPER_A4_EXTRA, 2355, 3223, L"A4 Extra"},
    {DMPAPER_LETTER_TRANSVERSE, 2159, 2794, L"letter transverse"},
    {DMPAPER_A4_TRANSVERSE, 2100, 2970, L"A4 transverse"},
    {DMPAPER_LETTER_EXTRA_TRANSVERSE, 2413, 3048, L"lettern extra transverse"},
    {DMPAPER_A_PLUS, 2270, 3560, L"A plus"},
    {DMPAPER_B_PLUS, 3050, 4870, L"B plus"},
    {DMPAPER_LETTER_PLUS, 2159, 3223, L"letter plus"},
    {DMPAPER_A4_PLUS, 2100, 3300, L"A4 plus"},
    {DMPAPER_A5_TRANSVERSE, 1480, 2100, L"A5 transverse"},
    {DMPAPER_B5_TRANSVERSE, 1820, 2570, L"B5 transverse"},
    {DMPAPER_A3_EXTRA, 3220, 4450, L"A3 extra"},
    {DMPAPER_A5_EXTRA, 1740, 2350, L"A5 extra"},
    {DMPAPER_B5_EXTRA, 2010, 2760, L"B5 extra"},
    {DMPAPER_A2, 4200, 5940, L"A2"},
    {DMPAPER_A3_TRANSVERSE, 2970, 4200, L"A3 transverse"},
    {DMPAPER_A3_EXTRA_TRANSVERSE, 3220, 4450, L"A3 extra transverse"},
};

}  // namespace

int WINAPI KXCPSUI_GetPaperCount() {
    return std::ssize(PaperTable);
}

DWORD WINAPI KXCPSUI_GetPaper(int32_t row, PaperInfo* paper) {
    if (row < 0 || row >= std::ssize(PaperTable) || !paper) return ERROR_INVALID_PARAMETER;
    *paper = PaperTable[row];
    return ERROR_SUCCESS;
}
