// The page as GDI paints it. A document can only cover what lies below; whatever mixes with it (translucent pictures,
// raster operations) is painted here, and goes into the document as a picture of the pixels that it changed.
#pragma once

#include <optional>

#include "companions/printdriver/picture.h"
#include "platform/win/gdi.h"

class Backdrop {
public:
    struct Patch {
        Picture picture;
        RECT place;
    };

    // White. Throws std::runtime_error when there is not the memory for it.
    explicit Backdrop(SIZE size);

    HBITMAP Bitmap() const { return bitmap_.get(); }

    // Whether changes are being watched that lie apart from the area.
    bool WatchesElsewhere(const RECT& area) const;

    // Before GDI paints in the area, which lies on the page. Steps that undo each other leave no change.
    void Watch(const RECT& area);

    // Ends the watch.
    std::optional<Patch> TakeChanges();

private:
    uint32_t* Row(int y) const { return pixels_ + y * size_.cx; }
    const uint32_t* RowBefore(int y) const { return &before_[(y - watched_.top) * Width(watched_)]; }
    bool HasChanged(int x, int y) const;
    RECT ChangedArea() const;

    SIZE size_;
    uint32_t* pixels_ = nullptr;
    UniqueBitmap bitmap_;
    RECT watched_{};
    std::vector<uint32_t> before_;
};
