// The interface of a raster plug-in: GdiRaster.dll and VectorRaster.dll. A context is used by one thread at a time.
//
// RipCreate; RipRegFonts; for each page RipSurfaceEnable, drawing, RipSurfaceDisable; finally RipDestroy.
#pragma once

#include "api/drawing.h"
#include "api/engine.h"

constexpr int RIP_OK = 0;
constexpr int RIP_BADCONTEXT = 1;
constexpr int RIP_NOTDRAWN = 2;

constexpr uint32_t RIPFMT_MASK = 0x01;
constexpr uint32_t RIPFMT_1BPP = 0x02;
constexpr uint32_t RIPFMT_4BPP = 0x04;
constexpr uint32_t RIPFMT_8BPP = 0x08;
constexpr uint32_t RIPFMT_24BPP = 0x10;
constexpr uint32_t RIPFMT_32BPP = 0x20;

struct RipCaps {
    char name[64];
    uint32_t version;
    char maker[256];
    uint32_t bottomUp;  // the row order that the plug-in asks for
    uint32_t formats;   // RIPFMT_*
};
static_assert(sizeof(RipCaps) == 332);

struct RipFontEntry {
    int id;
    const void* data;  // KXFontData
    int size;
};
static_assert(sizeof(RipFontEntry) == 12);

struct RipContext;

extern "C" {
const RipCaps* WINAPI RipGetCaps();
RipContext* WINAPI RipCreate();
int WINAPI RipRegFonts(RipContext* context, const RipFontEntry* fonts, int count);
int WINAPI RipDestroy(RipContext* context);
int WINAPI RipSurfaceEnable(RipContext* context, const KXPPageInfo* page, int mode, HDC hdc, int zoom);
int WINAPI RipSurfaceDisable(RipContext* context);
int WINAPI RipDrawText(RipContext* context, const KXPText* text, int fontId, const KXPPath* clip, const KXPMix* mix);
// The number of records written.
int WINAPI RipDrawTextGetInfo(RipContext* context, const KXPText* text, int fontId, const KXPMix* mix, ViewObjInfo* out,
                              int capacity);
int WINAPI RipDrawPath(RipContext* context, const KXPPath* path, const KXPPen* pen, const KXPBrush* brush,
                       const POINT* brushOrigin, const KXPBitmap* mask, const KXPMaskPos* maskPos, const KXPPath* clip,
                       const KXPMix* mix);
int WINAPI RipDrawImage(RipContext* context, const KXPBitmap* image, const KXPBltPos* position, const KXPBitmap* mask,
                        const KXPMaskPos* maskPos, const KXPPath* clip, const KXPMix* mix);
// Objects outside the window (page units) are passed over. Null or all zero means no window.
int WINAPI RipSetClipWindow(RipContext* context, const RECT* window);
// Optional. While it is set, an object that takes long asks the callback now and then whether the page is still
// wanted, and is left unfinished when the answer is non-zero. Null stops the asking.
int WINAPI RipSetAbortProc(RipContext* context, ViewAbortProc abort, void* user);
}
