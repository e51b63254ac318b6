// The typed tables of the libraries that are bound by name at run time. Test a table before calling through it.
#pragma once

#include <usp10.h>
#include <windows.h>

#include "api/doc_writer.h"
#include "api/engine.h"
#include "api/image_kit.h"
#include "api/raster.h"
#include "api/sheet_host.h"
#include "platform/win/library.h"

struct DocWriterLibrary : Library {
    using Library::Library;

    LIBRARY_EXPORT(Lib_Initialize);
    LIBRARY_EXPORT(Lib_Uninitialize);
    LIBRARY_EXPORT(Lib_CheckEmbed);
    LIBRARY_EXPORT(Doc_Create);
    LIBRARY_EXPORT(Doc_Close);
    LIBRARY_EXPORT(Page_Create);
    LIBRARY_EXPORT(Page_Close);
    LIBRARY_EXPORT(Wrt_TextOut);
    LIBRARY_EXPORT(Wrt_Glyph);
    LIBRARY_EXPORT(Wrt_Image);
};

struct ImageKitLibrary : Library {
    using Library::Library;

    LIBRARY_EXPORT(ImageCreate);
    LIBRARY_EXPORT(ImageGetEncBuf);
    LIBRARY_EXPORT(ImageUnload);
    LIBRARY_EXPORT(ImageOpen);
    LIBRARY_EXPORT(ImageRead);
    LIBRARY_EXPORT(ImageGetHeader);
};

struct SheetHostLibrary : Library {
    using Library::Library;

    LIBRARY_EXPORT(KXCPSUI_Create);
    LIBRARY_EXPORT(KXCPSUI_Destroy);
    LIBRARY_EXPORT(KXCPSUI_GetData);
    LIBRARY_EXPORT(KXCPSUI_GetPaper);
    LIBRARY_EXPORT(KXCPSUI_GetPaperCount);
};

struct RasterLibrary : Library {
    using Library::Library;

    LIBRARY_EXPORT(RipGetCaps);
    LIBRARY_EXPORT(RipCreate);
    LIBRARY_EXPORT(RipRegFonts);
    LIBRARY_EXPORT(RipDestroy);
    LIBRARY_EXPORT(RipSurfaceEnable);
    LIBRARY_EXPORT(RipSurfaceDisable);
    LIBRARY_EXPORT(RipDrawText);
    LIBRARY_EXPORT(RipDrawTextGetInfo);
    LIBRARY_EXPORT(RipDrawPath);
    LIBRARY_EXPORT(RipDrawImage);
    LIBRARY_EXPORT(RipSetClipWindow);
    LIBRARY_OPTIONAL_EXPORT(RipSetAbortProc);
};

struct EngineLibrary : Library {
    using Library::Library;

    LIBRARY_EXPORT(LibInit);
    LIBRARY_EXPORT(LibUninit);
    LIBRARY_EXPORT(ViewClip);
    LIBRARY_EXPORT(ViewIsValid);
    LIBRARY_EXPORT(ViewOpen);
    LIBRARY_EXPORT(ViewOpenStream);
    LIBRARY_EXPORT(ViewClose);
    LIBRARY_EXPORT(ViewGetPageCount);
    LIBRARY_EXPORT(ViewGetPageSize);
    LIBRARY_EXPORT(ViewGetPageRealSize);
    LIBRARY_EXPORT(ViewPageStart);
    LIBRARY_EXPORT(ViewPageRender);
    LIBRARY_EXPORT(ViewPageGetObjInfos);
    LIBRARY_EXPORT(ViewPageEnd);
    LIBRARY_EXPORT(ViewSetQuality);
    LIBRARY_EXPORT(ViewToRealPoint);
    LIBRARY_EXPORT(ViewToUserPoint);
    LIBRARY_EXPORT(ViewToRealRect);
    LIBRARY_OPTIONAL_EXPORT(ViewToUserRect);
    LIBRARY_OPTIONAL_EXPORT(ViewGetFilter);
    LIBRARY_OPTIONAL_EXPORT(ViewDocProp);
    LIBRARY_OPTIONAL_EXPORT(ViewPrint);
    LIBRARY_OPTIONAL_EXPORT(ViewConfig);
    LIBRARY_OPTIONAL_EXPORT(ViewBMGetInfo);
    LIBRARY_OPTIONAL_EXPORT(ViewBMGet);
};

// Windows' own shaping engine, which XP has too. Of a character beyond 16 bits, only it tells a face's glyph.
struct UniscribeLibrary : Library {
    using Library::Library;

    LIBRARY_EXPORT(ScriptItemize);
    LIBRARY_EXPORT(ScriptShape);
    LIBRARY_EXPORT(ScriptGetFontProperties);
    LIBRARY_EXPORT(ScriptFreeCache);
};
