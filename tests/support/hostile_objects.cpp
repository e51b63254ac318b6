#include "tests/support/hostile_objects.h"

#include <random>

#include "tests/support/sample_pages.h"

namespace {

constexpr int kRounds = 150;
constexpr unsigned kPageSide = 400;

class HostileValues {
public:
    explicit HostileValues(unsigned seed) : random_(seed) {}

    unsigned Below(unsigned limit) { return random_() % limit; }

    // Mostly within the page, so that something is drawn.
    int32_t Number() {
        constexpr int32_t kEdges[] = {0, 1, -1, INT32_MAX, INT32_MIN, 0x3FFFFFFF, 0x7FFFFF, 0x800000, 32768};
        const unsigned kind = Below(8);
        if (kind == 0) return kEdges[Below(std::size(kEdges))];
        return kind == 1 ? static_cast<int32_t>(random_()) >> Below(20) : Below(kPageSide);
    }

    RECT Rect() { return {Number(), Number(), Number(), Number()}; }

    OwnedPath Path() {
        constexpr uint16_t kKinds[] = {0, KXP_PATH_WINDING, KXP_PATH_RECT, KXP_PATH_ELLIPSE};
        std::vector<KXPPoint> points(Below(9));
        for (KXPPoint& point : points) {
            point = Below(2) ? ControlPoint(Number(), Number()) : KXPPoint{Number(), Number()};
        }
        OwnedPath path(kKinds[Below(4)]);
        path.AddFigure(std::move(points));
        return path;
    }

    template <class Record>
    const Record* Maybe(const Record& record) {
        return Below(2) ? &record : nullptr;
    }

private:
    std::mt19937 random_;
};

void DrawOneOfEach(const RasterLibrary& rip, RipContext* context, int fontId, HostileValues& any) {
    const OwnedBitmap bitmap = BlackAndWhiteBitmap(3, 2, [](int x, int y) { return (x + y) % 2 == 0; });
    const OwnedPath path = any.Path();
    const OwnedPath clip = any.Path();
    const KXPBltPos position{any.Rect(), any.Below(2) ? any.Rect() : RECT{0, 0, 3, 2}};
    const KXPMaskPos maskPos{.flags = static_cast<uint16_t>(any.Below(2)), .stretch = {any.Rect(), position.src}};
    const KXPPen pen{.width = static_cast<uint16_t>(any.Number())};
    const KXPBrush solid{KXP_BRUSH_SOLID, {RGB(255, 0, 0)}};
    const KXPBrush tiled{.kind = KXP_BRUSH_PATTERN, .pattern = bitmap.get()};
    const KXPMix mix{static_cast<uint16_t>(any.Below(16) | KXP_MIX_XFORM),
                     {any.Number() | 0x1000, any.Number(), any.Number(), any.Number() | 0x1000},
                     any.Below(2) ? KXP_ROP_PATINVERT : KXP_ROP_SRCAND};
    const KXPCharStep steps[] = {{}, {static_cast<int16_t>(any.Number())}, {}, {9, 9}, {}};
    const KXPText text{L"Lo\xD800x\x4E2D",
                       {},
                       any.Number(),
                       any.Number(),
                       steps,
                       RGB(0, 0, 255),
                       static_cast<uint16_t>(any.Below(32))};

    rip.RipDrawPath(context, path.get(), any.Maybe(pen), any.Below(2) ? &solid : &tiled, &maskPos.origin,
                    any.Maybe(*bitmap), &maskPos, any.Maybe(*clip), &mix);
    rip.RipDrawImage(context, bitmap.get(), &position, any.Maybe(*bitmap), &maskPos, any.Maybe(*clip), &mix);
    rip.RipDrawText(context, &text, fontId, any.Maybe(*clip), &mix);
}

}  // namespace

void DrawHostileObjects(const RasterLibrary& rip, RipContext* context, int fontId, unsigned seed) {
    HostileValues any(seed);
    for (int round = 0; round < kRounds; ++round) {
        DrawOneOfEach(rip, context, fontId, any);
    }
}
