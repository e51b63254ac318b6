// The interface of a format engine: ViewOVD.dll, and a PdfEngine.dll where one is installed.
//
// Strings are in the ANSI code page, pages count from 0, and a zoom is a percentage of natural size.
#pragma once

#include <windows.h>

#include <cstdint>

struct IStream;

constexpr int VR_OK = 0;
constexpr int VR_BADHANDLE = 1;
constexpr int VR_NOPAGE = 2;
constexpr int VR_FAILED = 4;
constexpr int VR_PASSWORD = 5;
constexpr int VR_CANCELLED = 10;

// Engines draw as for a device of this resolution.
constexpr int kScreenDpi = 96;

using ViewHandle = void*;

struct ViewEngineInfo {
    char name[64];
    char tag[16];
    char maker[64];
    uint16_t firstWord;
    uint16_t secondWord;
    char description[256];
};
static_assert(sizeof(ViewEngineInfo) == 404);

// Asked after every object; a non-zero answer ends the rendering.
using ViewAbortProc = int(WINAPI*)(void* user);

struct ViewRenderParams {
    int mode;
    HDC hdc;
    ViewAbortProc abort;  // may be null
    void* user;
};
static_assert(sizeof(ViewRenderParams) == 16);

// The longer form that the viewer controls pass. ViewOVD reads only the first four fields.
struct ViewDeviceRenderParams : ViewRenderParams {
    int dpiX;
    int dpiY;
};
static_assert(sizeof(ViewDeviceRenderParams) == 24);

constexpr int OBJINFO_TEXT = 1;

// A character and its em cell, in page units.
struct ViewObjInfo {
    int32_t kind;  // always 0
    int32_t ch;    // a UTF-16 unit; 13 and 10 between lines
    int32_t x;
    int32_t y;  // the top of the cell
    int16_t width;
    int16_t height;
};
static_assert(sizeof(ViewObjInfo) == 20);

using ViewBMItem = void*;
constexpr int BM_NEXT = 1;  // of a null item: the first top-level one
constexpr int BM_CHILD = 2;
constexpr int kBookmarkLabelSize = 64;

extern "C" {
int WINAPI LibInit(ViewEngineInfo* info);
int WINAPI LibUninit();

int WINAPI ViewIsValid(const char* path);
// Both store a handle that needs ViewClose even when they fail.
int WINAPI ViewOpen(const char* path, const char* password, ViewHandle* out);
int WINAPI ViewOpenStream(IStream* stream, const char* password, ViewHandle* out);
int WINAPI ViewClose(ViewHandle handle);

// "Real" values are device pixels, "user" values page units.
int WINAPI ViewGetPageCount(ViewHandle handle);
int WINAPI ViewGetPageSize(ViewHandle handle, int page, int out[2]);
int WINAPI ViewGetPageRealSize(ViewHandle handle, int page, int zoom, const int dpi[2], int out[2]);
int WINAPI ViewToRealPoint(ViewHandle handle, int page, const int dpi[2], int zoom, int x, int y, int out[2]);
int WINAPI ViewToUserPoint(ViewHandle handle, int page, const int dpi[2], int zoom, int x, int y, int out[2]);
int WINAPI ViewToRealRect(ViewHandle handle, int page, const int dpi[2], int zoom, int left, int top, int right,
                          int bottom, int out[4]);
int WINAPI ViewToUserRect(ViewHandle handle, int page, const int dpi[2], int zoom, int left, int top, int right,
                          int bottom, int out[4]);

int WINAPI ViewPageStart(ViewHandle handle, int page);
int WINAPI ViewPageRender(ViewHandle handle, int page, int zoom, const ViewRenderParams* params);
int WINAPI ViewPageEnd(ViewHandle handle, int page);
// The number of records; without a buffer it only counts.
int WINAPI ViewPageGetObjInfos(ViewHandle handle, int page, int kind, ViewObjInfo* buffer, int capacity);

int WINAPI ViewSetQuality(ViewHandle handle, int quality);
int WINAPI ViewClip(ViewHandle handle, const RECT* window);
int WINAPI ViewGetFilter(char* filter, int* length, char* extension);

int WINAPI ViewDocProp(ViewHandle handle, HWND parent);

// An engine may lack the following. ViewConfig answers 0 when the choice has changed, else 1.
int WINAPI ViewConfig(HWND parent);
int WINAPI ViewPrint(ViewHandle handle, HWND parent, int currentPage);
int WINAPI ViewBMGet(ViewHandle handle, ViewBMItem item, int relation, ViewBMItem* out);
// This page counts from 1; top is the distance below its upper edge in view pixels.
int WINAPI ViewBMGetInfo(ViewHandle handle, ViewBMItem item, char label[kBookmarkLabelSize], int* page, double* top);
}
