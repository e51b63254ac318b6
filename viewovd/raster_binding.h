// A document's context in one of the raster plug-ins. Where the plug-in is missing, every operation does nothing.
#pragma once

#include "core/page_objects.h"
#include "platform/win/scope.h"
#include "viewovd/image_cache.h"
#include "viewovd/module.h"

class RipBinding : Pinned {
public:
    RipBinding(RasterEngine engine, std::span<const RipFontEntry> fonts);
    ~RipBinding();

    // Nothing without a plug-in.
    std::optional<BitmapDemand> Demand() const { return demand_; }
    void SetClipWindow(const RECT* window) const;
    // Lets the plug-in ask in the middle of an object whether to go on, where it can.
    void SetAbortProc(ViewAbortProc abort, void* user) const;

    void EnableSurface(const KXPPageInfo& page, int mode, HDC hdc, int zoom) const;
    void DisableSurface() const;
    void Draw(const TextObject& object) const;
    void Draw(const PathObject& object) const;
    void Draw(const ImageObject& object) const;

    // Writes the records of the first characters and answers their number.
    size_t Describe(const TextObject& object, std::span<ViewObjInfo> out) const;

private:
    std::shared_ptr<const RasterLibrary> plugIn_;
    RipContext* context_;
    // A plug-in's caps are fixed: they are asked once.
    std::optional<BitmapDemand> demand_;
};
