// Drivers draw through a mask in three steps: XOR the colour or the picture, AND the mask, XOR the same again. This
// watches the objects that go into a page's group, and folds each such sequence into its first object.
#pragma once

#include <optional>

#include "core/tree.h"

// Objects that are added to the group past it neither start nor end a sequence.
class MaskFolder {
public:
    explicit MaskFolder(CKXPGroup& group) : group_(group) {}

    void AddPath(std::unique_ptr<CKXPObj> object, const KXPPath& path, const KXPMix* mix);
    void AddImage(std::unique_ptr<CKXPObj> object, const KXPBitmap& image, const KXPMix* mix);

private:
    // The index in the group of a pending sequence's first object.
    using Start = std::optional<uint32_t>;
    // Gives the first object the mask that the middle one stands for. False, with nothing changed, when it cannot.
    using Merge = bool (*)(CKXPObj& first, const CKXPObj& middle);

    void AddXorStep(std::unique_ptr<CKXPObj> object, Start& start, Merge merge);

    CKXPGroup& group_;
    Start pathStart_;
    Start imageStart_;
};
