// Drivers send many pictures row by row. This collects such bands, so that they are stored as one picture.
#pragma once

#include <optional>

#include "core/bitmap.h"

struct ComposedBands {
    OwnedBitmap image;
    OwnedBitmap mask;  // one bit per pixel, of the image's size: set and black where a band lies
    KXPBltPos box;     // the source is the whole image
};

// Whether an image request is one to offer to the accumulator: a single row, drawn plainly.
bool IsBand(const KXPBitmap& image, const KXPBitmap* mask, const KXPPath* clip, const KXPMix* mix);

class BandAccumulator {
public:
    // Takes a well-formed band. When it does not go with the pending ones, calls flush, which must compose those, and
    // tries once more. False when it has to be stored on its own; nothing is pending then.
    template <class Flush>
    bool Offer(const KXPBitmap& band, const KXPBltPos& position, Flush&& flush) {
        if (AccumulateBand(band, position)) return true;
        flush();
        return AccumulateBand(band, position);
    }

    // Nothing when no bands are pending. Leaves the accumulator empty, even when it throws.
    std::optional<ComposedBands> ComposeBands();

private:
    struct Band {
        ByteBuffer row;
        KXPBltPos position;
    };

    // What all pending bands have in common.
    struct Format {
        uint8_t bitsPerPixel;
        uint8_t flags;
        std::vector<COLORREF> palette;
        int scale;  // page units to a pixel

        bool operator==(const Format&) const = default;
    };

    bool AccumulateBand(const KXPBitmap& band, const KXPBltPos& position);
    void Paint(const Band& band, ComposedBands& composed) const;

    std::vector<Band> bands_;
    Format format_{};
    RECT box_{};
    size_t heldBytes_ = 0;
};
