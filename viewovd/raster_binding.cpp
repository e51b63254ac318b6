#include "viewovd/raster_binding.h"

#include <algorithm>

namespace {

std::optional<BitmapDemand> DemandOf(const RasterLibrary* plugIn) {
    const RipCaps* caps = plugIn ? plugIn->RipGetCaps() : nullptr;
    if (!caps) return std::nullopt;
    return BitmapDemand{caps->bottomUp != 0, caps->formats};
}

}  // namespace

RipBinding::RipBinding(RasterEngine engine, std::span<const RipFontEntry> fonts)
    : plugIn_(RasterPlugIn(engine)),
      context_(plugIn_ ? plugIn_->RipCreate() : nullptr),
      demand_(DemandOf(plugIn_.get())) {
    if (context_) plugIn_->RipRegFonts(context_, fonts.data(), fonts.size());
}

RipBinding::~RipBinding() {
    if (context_) plugIn_->RipDestroy(context_);
}

void RipBinding::SetClipWindow(const RECT* window) const {
    if (context_) plugIn_->RipSetClipWindow(context_, window);
}

void RipBinding::SetAbortProc(ViewAbortProc abort, void* user) const {
    if (context_ && plugIn_->RipSetAbortProc) plugIn_->RipSetAbortProc(context_, abort, user);
}

void RipBinding::EnableSurface(const KXPPageInfo& page, int mode, HDC hdc, int zoom) const {
    if (context_) plugIn_->RipSurfaceEnable(context_, &page, mode, hdc, zoom);
}

void RipBinding::DisableSurface() const {
    if (context_) plugIn_->RipSurfaceDisable(context_);
}

void RipBinding::Draw(const TextObject& object) const {
    if (context_) plugIn_->RipDrawText(context_, &object.text, object.fontId, object.clip, &object.mix);
}

void RipBinding::Draw(const PathObject& object) const {
    if (!context_) return;
    plugIn_->RipDrawPath(context_, &object.path, object.pen, object.brush, object.brushOrigin, object.mask,
                         object.maskPos, object.clip, &object.mix);
}

void RipBinding::Draw(const ImageObject& object) const {
    if (!context_) return;
    plugIn_->RipDrawImage(context_, &object.image, &object.position, object.mask, object.maskPos, object.clip,
                          &object.mix);
}

size_t RipBinding::Describe(const TextObject& object, std::span<ViewObjInfo> out) const {
    if (!context_ || out.empty()) return 0;
    const int capacity = std::ssize(out);
    return std::clamp(
        plugIn_->RipDrawTextGetInfo(context_, &object.text, object.fontId, &object.mix, out.data(), capacity), 0,
        capacity);
}
