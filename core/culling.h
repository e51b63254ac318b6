// Passing over the objects that lie outside the part of the page that is wanted.
#pragma once

#include "core/text_run.h"

// Rectangles that only touch do not overlap.
bool RectsOverlap(const RECT& a, const RECT& b);

class ClipWindow {
public:
    // In page units. An all-zero window culls nothing.
    explicit ClipWindow(const RECT& window = {}) : window_(window) {}

    bool Culls(const PathObject& object) const;
    bool Culls(const ImageObject& object) const;
    // A run as a whole is judged by its clip alone.
    bool Culls(const TextObject& object) const;
    void DropCulledChars(TextRun& run) const;

private:
    bool IsSet() const { return window_.left || window_.top || window_.right || window_.bottom; }
    // The box may have its corners in any order, and is taken to reach so much further on every side.
    bool Misses(const std::optional<RECT>& box, int reach = 0) const;

    RECT window_;
};
