// DocWriter.dll: the job interface that the printer's rendering driver calls, from one thread at a time.
//
// Lib_Initialize; for each job Doc_Create, for each page Page_Create, drawing, Page_Close, and then Doc_Close;
// finally Lib_Uninitialize.
#pragma once

#include "api/drawing.h"

// A non-zero result of a drawing function means that nothing was stored: the driver draws it another way.
constexpr int WRT_OK = 0;
constexpr int WRT_NOTHING = 1;      // no writer, or the font data is missing
constexpr int WRT_FAILED = 2;       // the output cannot be written, or the font data cannot be read
constexpr int WRT_UNSUPPORTED = 3;  // the request cannot be represented
constexpr int WRT_NO_CMAP = 4;      // the font has no usable character map

struct LibSettings {
    int32_t resX;  // dots per inch
    int32_t resY;
    int32_t marginLeft;  // 0.1 mm
    int32_t marginTop;
    int32_t marginRight;
    int32_t marginBottom;
};
static_assert(sizeof(LibSettings) == 24);

struct WrtDocHandle;

extern "C" {
const LibSettings* WINAPI Lib_Initialize(HANDLE printer);
void WINAPI Lib_Uninitialize();
bool WINAPI Lib_CheckEmbed(const wchar_t* faceName);

// Null when no document was started.
WrtDocHandle* WINAPI Doc_Create(const wchar_t* documentName);
// WRT_FAILED when the document was to be kept and could not be saved. WRT_UNSUPPORTED when it is saved, but lacks
// drawing that no Page_Close has reported.
int WINAPI Doc_Close(WrtDocHandle* doc, BYTE keep);

int WINAPI Page_Create(WrtDocHandle* doc, const KXPPageInfo* page);
// WRT_UNSUPPORTED when drawing that was answered WRT_OK could not be stored after all; the rest of the page is.
int WINAPI Page_Close(WrtDocHandle* doc);

int WINAPI Wrt_TextOut(WrtDocHandle* doc, const KXPText* text, const KXFontInfo* font, const KXFontFile* fontFile,
                       const KXPPath* clip, const KXPBack* back, const KXPMix* mix);
int WINAPI Wrt_Glyph(WrtDocHandle* doc, const KXPPath* path, const KXPPath* clip, const KXPPen* pen,
                     const KXPBrush* brush, const KXPBitmap* mask, const POINT* brushOrigin, const KXPMix* mix);
int WINAPI Wrt_Image(WrtDocHandle* doc, const KXPBitmap* image, const KXPBitmap* mask, const KXPPath* clip,
                     const KXPBltPos* position, const KXPMix* mix);
}
