// A document's images, decoded on first use and kept by their ids.
#pragma once

#include <map>
#include <memory>

#include "core/bitmap.h"
#include "core/tree.h"

// The bitmaps that whoever draws them can take, as in RipCaps.
struct BitmapDemand {
    bool bottomUp;
    uint32_t formats;  // RIPFMT_*
};

using SharedBitmap = std::shared_ptr<const OwnedBitmap>;

class ImageCache {
public:
    // The decoded pages of a long scanned document would fill the address space, and the later ones would stay blank.
    // Beyond the budget, the images that have lain unused the longest are dropped.
    explicit ImageCache(uint64_t budgetBytes = 256 << 20) : budgetBytes_(budgetBytes) {}

    // Null when the node is no image, when the image is damaged or cannot be had in any of the formats. An image that
    // is kept already comes as it was first decoded.
    SharedBitmap DecodeImage(const CKXPObj& node, bool isMask, BitmapDemand demand);

private:
    struct Entry {
        SharedBitmap bitmap;
        uint64_t lastUse;
    };

    void KeepWithinBudget();

    uint64_t budgetBytes_;
    std::map<uint32_t, Entry> entries_;
    uint64_t uses_ = 0;
    uint64_t bytes_ = 0;
};
