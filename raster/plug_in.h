// What a raster plug-in supplies. The eleven exports around it, with the context test, the font table, culling and
// the character records, are the same for every plug-in: exports.cpp.
#pragma once

#include <memory>

#include "core/text_run.h"

struct Surface {
    HDC dc;
    // Device pixels for each page unit. The device context has this scaling as its world transform already.
    double scaleX;
    double scaleY;
    // In page units.
    uint32_t pageWidth;
    uint32_t pageHeight;
};

// The thrown answer of a long drawing to a caller who no longer wants the page.
struct RenderStopped {};

// Whether the caller still wants the page. Work that takes long asks now and then.
class StopQuery {
public:
    void Set(ViewAbortProc abort, void* user) {
        abort_ = abort;
        user_ = user;
    }

    // Throws RenderStopped when the caller has asked to stop.
    void Check() const {
        if (abort_ && abort_(user_)) throw RenderStopped();
    }

private:
    ViewAbortProc abort_ = nullptr;
    void* user_ = nullptr;
};

// The drawing of one context. It is given only what is in view and IsDrawable, and only while it has a device
// context. The masks that apply have one bit per pixel. It may throw; the object is then not drawn.
class Rasterizer {
public:
    virtual ~Rasterizer() = default;

    // The device context stays the one to draw on until the next BeginSurface.
    virtual void BeginSurface(const Surface& surface) = 0;
    // Whatever is still pending must reach the device context now. Its transform is reset afterwards.
    virtual void EndSurface() {}
    // The fonts that earlier runs referred to are gone, and their ids may name others.
    virtual void ForgetFonts() {}

    virtual void DrawRun(const TextRun& run) = 0;
    virtual void DrawPath(const PathObject& object) = 0;
    virtual void DrawImage(const ImageObject& object) = 0;

    // What the caller set with RipSetAbortProc.
    StopQuery stop;
};

// Every plug-in asks for the same bitmaps, so that decoded images survive a change of quality.
constexpr uint32_t kRasterBottomUp = 1;
constexpr uint32_t kRasterFormats = RIPFMT_MASK | RIPFMT_1BPP | RIPFMT_4BPP | RIPFMT_8BPP | RIPFMT_24BPP;

// Each plug-in defines these two.
extern const RipCaps kRasterCaps;
std::unique_ptr<Rasterizer> CreateRasterizer();
