// The records that describe what is drawn on a page. They pass from the rendering driver to DocWriter, and from the
// format engine to the raster plug-ins.
//
// Page units are pixels at the page's own resolution. Pointers are borrowed for the length of a call.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

struct KXPPageInfo {
    uint32_t extra[4];  // the driver's own, only carried
    uint32_t width;     // page units
    uint32_t height;
    uint16_t dpiX;
    uint16_t dpiY;
};
static_assert(sizeof(KXPPageInfo) == 28);

// ---- Text

// How the pen moves before a character is placed.
struct KXPCharStep {
    int16_t dx;
    int16_t dy;
};
static_assert(sizeof(KXPCharStep) == 4);

constexpr uint16_t KXP_TEXT_BOLD = 0x01;
constexpr uint16_t KXP_TEXT_ITALIC = 0x02;
constexpr uint16_t KXP_TEXT_UNDERLINE = 0x04;
constexpr uint16_t KXP_TEXT_STRIKEOUT = 0x08;
constexpr uint16_t KXP_TEXT_VERTICAL = 0x10;

struct KXPText {
    const wchar_t* text;  // NUL-terminated
    int32_t extra[4];     // only carried
    int32_t x;            // where the pen starts, on the baseline
    int32_t y;
    const KXPCharStep* steps;  // one for each character
    COLORREF colour;
    uint16_t flags;         // KXP_TEXT_*
    uint8_t extraBytes[2];  // only carried
};
static_assert(sizeof(KXPText) == 40);

// Two values of the driver for a text run, only carried.
struct KXPBack {
    uint32_t values[2];
};
static_assert(sizeof(KXPBack) == 8);

constexpr uint16_t KXFONT_VERTICAL = 0x0004;

struct KXFontInfo {
    const wchar_t* name1;  // the face name for GDI
    const wchar_t* name2;  // the unique name in the font file, and the font's key in a document
    uint16_t italicAngle;  // tenths of a degree; 0 means 20 degrees
    uint16_t metricLow;
    uint16_t ascent;  // in the units of emSize
    uint16_t emSize;  // the mix's transform scales it to page units
    uint16_t flags;   // KXFONT_*
    uint16_t extra;   // only carried
};
static_assert(sizeof(KXFontInfo) == 20);

struct KXFontFile {
    const BYTE* data;  // a whole TrueType file or collection
    uint32_t size;
    const BYTE* glyphBits;  // a bit for each glyph index, most significant first; null means all set
    uint32_t extra;
    uint8_t embed;  // non-zero when the font program may be used
};
static_assert(sizeof(KXFontFile) == 20);

// ---- Paths

// In a point's x: a Bezier control point, whose coordinate is the other 31 bits. A point on the curve therefore
// cannot have a negative x.
constexpr uint32_t KXP_PT_CONTROL = 0x80000000;

struct KXPPoint {
    int32_t x;
    int32_t y;
};
static_assert(sizeof(KXPPoint) == 8);

// A figure; it is always closed when drawn.
struct KXPSubPath {
    uint16_t pointCount;
    const KXPPoint* points;
};
static_assert(sizeof(KXPSubPath) == 8);

// With the first two, points 0 and 1 of the first figure are the corners of a box.
constexpr uint16_t KXP_PATH_ELLIPSE = 0x0002;
constexpr uint16_t KXP_PATH_RECT = 0x0004;
constexpr uint16_t KXP_PATH_WINDING = 0x8000;

struct KXPPath {
    uint16_t count;
    uint16_t flags;  // KXP_PATH_*
    const KXPSubPath* subpaths;
};
static_assert(sizeof(KXPPath) == 8);

// A line is drawn this many page units wide for each unit of its pen's width.
constexpr int KXP_PEN_SCALE = 6;

struct KXPPen {
    uint16_t width;
    uint16_t gap;  // only carried
    COLORREF colour;
    uint32_t extra[3];  // only carried
};
static_assert(sizeof(KXPPen) == 20);

// ---- Bitmaps

constexpr uint8_t KXP_BMP_TOPDOWN = 0x01;
constexpr uint8_t KXP_BMP_565 = 0x02;  // 16-bit pixels are 5-5-5 without it

struct KXPBitmap {
    uint32_t reserved;  // only carried
    int32_t width;
    int32_t height;
    uint8_t bitsPerPixel;  // 1, 4, 8, 16, 24 or 32
    uint8_t flags;         // KXP_BMP_*
    int32_t stride;
    uint32_t dataSize;
    const void* pixels;
    int32_t paletteCount;
    const COLORREF* palette;
};
static_assert(sizeof(KXPBitmap) == 36);

constexpr uint16_t KXP_BRUSH_HOLLOW = 0;
constexpr uint16_t KXP_BRUSH_SOLID = 1;
constexpr uint16_t KXP_BRUSH_PATTERN = 2;

struct KXPBrush {
    uint16_t kind;  // KXP_BRUSH_*
    union {
        COLORREF colour;
        const KXPBitmap* pattern;
    };
};
static_assert(sizeof(KXPBrush) == 8);

struct KXPBltPos {
    RECT dst;  // page units
    RECT src;  // bitmap pixels
};
static_assert(sizeof(KXPBltPos) == 32);

constexpr uint16_t KXP_MASKPOS_PATTERN = 0x0001;

// Where a one-bit mask lands. Drawing shows where the mask is black.
struct KXPMaskPos {
    uint16_t flags;
    union {
        POINT origin;       // with KXP_MASKPOS_PATTERN: the mask repeats, aligned here
        KXPBltPos stretch;  // otherwise
    };
};
static_assert(sizeof(KXPMaskPos) == 36);

// ---- The drawing mode

constexpr uint16_t KXP_MIX_XFORM = 0x1;
constexpr uint16_t KXP_MIX_ROP = 0x2;
constexpr uint16_t KXP_MIX_VALUE = 0x4;
constexpr uint16_t KXP_MIX_TRANSPARENT = 0x8;

// The raster operations by which drivers draw through a mask: XOR, AND, XOR.
constexpr uint32_t KXP_ROP_PATINVERT = 0x5A5A;
constexpr uint32_t KXP_ROP_MASKPAT = 0xA0A0;
constexpr uint32_t KXP_ROP_SRCINVERT = 0x6666;
constexpr uint32_t KXP_ROP_SRCAND = 0x8888;

struct KXPMix {
    uint16_t flags;    // KXP_MIX_*: which of the fields are valid
    int32_t xform[6];  // 16.16 fixed point: m11, m12, m21, m22 of a text run, and two values only carried
    uint32_t rop4;     // ternary raster operations: the foreground's in the low byte, the background's in the next
    COLORREF transparent;
    uint8_t value;  // only carried
};
static_assert(sizeof(KXPMix) == 40);
