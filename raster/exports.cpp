// The exports of a raster plug-in.
#include <set>

#include "core/bitmap.h"
#include "core/culling.h"
#include "platform/win/thread.h"
#include "raster/plug_in.h"

struct RipContext {
    FontTable fonts;
    ClipWindow window;
    HDC hdc = nullptr;
    std::unique_ptr<Rasterizer> rasterizer = CreateRasterizer();
};

namespace {

// The context test: only what RipCreate made, and RipDestroy has not yet freed, is a context.
class LiveContexts {
public:
    RipContext* Create() {
        auto context = std::make_unique<RipContext>();
        const ScopedLock locked(lock_);
        contexts_.insert(context.get());
        return context.release();
    }

    // Null for anything else than a context.
    std::unique_ptr<RipContext> Take(RipContext* context) {
        const ScopedLock locked(lock_);
        return std::unique_ptr<RipContext>(contexts_.erase(context) ? context : nullptr);
    }

    bool Has(RipContext* context) {
        const ScopedLock locked(lock_);
        return contexts_.contains(context);
    }

private:
    Lock lock_;
    std::set<RipContext*> contexts_;
} g_contexts;

// Once the context is accepted, failures are not reported.
template <class Body>
int WithContext(RipContext* context, Body body) {
    if (!g_contexts.Has(context)) return RIP_BADCONTEXT;
    return Guarded(RIP_OK, [&] {
        body();
        return RIP_OK;
    });
}

KXPMix MixOrPlain(const KXPMix* mix) {
    return mix ? *mix : KXPMix{};
}

// A one-bit mask may come without a palette: its zero bits are black then.
std::optional<KXPBitmap> WithPalette(const KXPBitmap* given) {
    if (!given) return std::nullopt;
    KXPBitmap mask = *given;
    if (mask.bitsPerPixel == 1 && mask.paletteCount == 0) {
        mask.paletteCount = std::size(kMaskPalette);
        mask.palette = kMaskPalette;
    }
    return mask;
}

// The mask of a fill is whatever picture was ANDed onto the page, and may have any depth.
void DrawPathWithOneBitMask(Rasterizer& rasterizer, PathObject object) {
    std::optional<OwnedBitmap> oneBit;
    if (IsMasked(object) && object.mask->bitsPerPixel != 1) {
        oneBit = MaskByColour(*object.mask, [](COLORREF colour) { return GetGValue(colour) >= 128; });
        object.mask = oneBit->get();
    }
    rasterizer.DrawPath(object);
}

template <class Object>
bool ShouldDraw(const RipContext& context, const Object& object) {
    return context.hdc && IsDrawable(object) && !context.window.Culls(object);
}

double DeviceScale(int zoom, uint16_t pageDpi) {
    return static_cast<double>(zoom) * kScreenDpi / (pageDpi * 100.0);
}

}  // namespace

const RipCaps* WINAPI RipGetCaps() {
    return &kRasterCaps;
}

RipContext* WINAPI RipCreate() {
    return Guarded<RipContext*>(nullptr, [] { return g_contexts.Create(); });
}

int WINAPI RipDestroy(RipContext* context) {
    return g_contexts.Take(context) ? RIP_OK : RIP_BADCONTEXT;
}

int WINAPI RipRegFonts(RipContext* context, const RipFontEntry* fonts, int count) {
    return WithContext(context, [&] {
        context->rasterizer->ForgetFonts();
        context->fonts = {};
        if (fonts && count > 0) context->fonts = FontTable({fonts, static_cast<size_t>(count)});
    });
}

int WINAPI RipSurfaceEnable(RipContext* context, const KXPPageInfo* page, int, HDC hdc, int zoom) {
    return WithContext(context, [&] {
        context->hdc = nullptr;
        if (!hdc || !page || page->dpiX == 0 || page->dpiY == 0 || zoom <= 0) return;
        const Surface surface{hdc, DeviceScale(zoom, page->dpiX), DeviceScale(zoom, page->dpiY), page->width,
                              page->height};
        const XFORM scaling{.eM11 = static_cast<float>(surface.scaleX), .eM22 = static_cast<float>(surface.scaleY)};
        SetGraphicsMode(hdc, GM_ADVANCED);
        SetWorldTransform(hdc, &scaling);
        context->hdc = hdc;
        context->rasterizer->BeginSurface(surface);
    });
}

int WINAPI RipSurfaceDisable(RipContext* context) {
    return WithContext(context, [&] {
        if (!context->hdc) return;
        const ScopeExit reset([hdc = context->hdc] {
            ModifyWorldTransform(hdc, nullptr, MWT_IDENTITY);
            SetGraphicsMode(hdc, GM_COMPATIBLE);
        });
        context->rasterizer->EndSurface();
    });
}

int WINAPI RipSetClipWindow(RipContext* context, const RECT* window) {
    return WithContext(context, [&] { context->window = ClipWindow(window ? *window : RECT{}); });
}

int WINAPI RipSetAbortProc(RipContext* context, ViewAbortProc abort, void* user) {
    return WithContext(context, [&] { context->rasterizer->stop.Set(abort, user); });
}

int WINAPI RipDrawText(RipContext* context, const KXPText* text, int fontId, const KXPPath* clip, const KXPMix* mix) {
    if (!g_contexts.Has(context)) return RIP_BADCONTEXT;
    if (!text) return RIP_NOTDRAWN;
    return Guarded(RIP_NOTDRAWN, [&] {
        const TextObject object{*text, fontId, clip, MixOrPlain(mix)};
        if (context->window.Culls(object)) return RIP_OK;
        auto run = TextRun::Resolve(object, context->fonts);
        if (!run) return RIP_NOTDRAWN;
        context->window.DropCulledChars(*run);
        if (run->chars.empty()) return RIP_OK;
        // There is no surface before the first enable, nor after one that was refused.
        if (!context->hdc) return RIP_NOTDRAWN;
        context->rasterizer->DrawRun(*run);
        return RIP_OK;
    });
}

int WINAPI RipDrawTextGetInfo(RipContext* context, const KXPText* text, int fontId, const KXPMix* mix, ViewObjInfo* out,
                              int capacity) {
    if (!g_contexts.Has(context) || !text || !out || capacity <= 0) return 0;
    return Guarded(0, [&] {
        const auto run = TextRun::Resolve({*text, fontId, nullptr, MixOrPlain(mix)}, context->fonts);
        const int count = run ? std::min<size_t>(run->chars.size(), capacity) : 0;
        for (int i = 0; i < count; ++i) {
            out[i] = run->Describe(run->chars[i]);
        }
        return count;
    });
}

int WINAPI RipDrawPath(RipContext* context, const KXPPath* path, const KXPPen* pen, const KXPBrush* brush,
                       const POINT* brushOrigin, const KXPBitmap* mask, const KXPMaskPos* maskPos, const KXPPath* clip,
                       const KXPMix* mix) {
    return WithContext(context, [&] {
        if (!path) return;
        const auto coloured = WithPalette(mask);
        if (coloured) mask = &*coloured;
        const PathObject object{*path, pen, brush, brushOrigin, mask, maskPos, clip, MixOrPlain(mix)};
        if (ShouldDraw(*context, object)) DrawPathWithOneBitMask(*context->rasterizer, object);
    });
}

int WINAPI RipDrawImage(RipContext* context, const KXPBitmap* image, const KXPBltPos* position, const KXPBitmap* mask,
                        const KXPMaskPos* maskPos, const KXPPath* clip, const KXPMix* mix) {
    return WithContext(context, [&] {
        if (!image || !position) return;
        const auto coloured = WithPalette(mask);
        if (coloured) mask = &*coloured;
        const ImageObject object{*image, *position, mask, maskPos, clip, MixOrPlain(mix)};
        if (ShouldDraw(*context, object)) context->rasterizer->DrawImage(object);
    });
}
