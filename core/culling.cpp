#include "core/culling.h"

#include <algorithm>

#include "core/path.h"

namespace {

LONG Saturated(int64_t value) {
    return std::clamp<int64_t>(value, LONG_MIN, LONG_MAX);
}

RECT Widened(const RECT& box, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    return {Saturated(std::min(box.left, box.right) - left), Saturated(std::min(box.top, box.bottom) - top),
            Saturated(std::max(box.left, box.right) + right), Saturated(std::max(box.top, box.bottom) + bottom)};
}

}  // namespace

bool RectsOverlap(const RECT& a, const RECT& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool ClipWindow::Misses(const std::optional<RECT>& box, int reach) const {
    return !box || !RectsOverlap(Widened(*box, reach, reach, reach, reach), window_);
}

bool ClipWindow::Culls(const PathObject& object) const {
    // Without the pen's share, a level line would have an empty box and never be drawn.
    const int reach = object.pen ? std::max(object.pen->width * KXP_PEN_SCALE / 2, 1) : 0;
    return IsSet() && Misses(PathBounds(object.path), reach);
}

bool ClipWindow::Culls(const ImageObject& object) const {
    return IsSet() && (Misses(object.position.dst) || (IsMasked(object) && Misses(object.maskPos->stretch.dst)));
}

bool ClipWindow::Culls(const TextObject& object) const {
    return IsSet() && object.clip && Misses(PathBounds(*object.clip));
}

void ClipWindow::DropCulledChars(TextRun& run) const {
    if (!IsSet()) return;
    const auto [width, height] = run.cell;
    std::erase_if(run.chars, [&](const PlacedChar& placed) {
        const auto [x, y] = placed.pen;
        return Misses(Widened({x, y, x, y}, width, height, 2 * width, 2 * height));
    });
}
