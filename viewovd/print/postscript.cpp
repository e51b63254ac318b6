#include "viewovd/print/postscript.h"

#include <algorithm>
#include <functional>

#include "core/bitmap.h"
#include "core/path.h"
#include "gdiraster/drawing/drawing.h"
#include "gdiraster/drawing/shape.h"
#include "gdiraster/drawing/stretch.h"

namespace {

// A printer has room for only so many points in a clip, so a mask is applied in bands of about this many boxes.
constexpr size_t kBoxesInBand = 250;

// Small patterns are put together into pictures of at least this many pixels a side.
constexpr int kLeastBlock = 256;
// In the printer's pixels for a page unit. A finer pattern would take too many pictures, and is left to the driver.
constexpr double kFinestPattern = 0.25;

// The pixels of a stretched bitmap that let drawing through: those that are not of the hiding colour.
class Stencil {
public:
    Stencil(HDC dc, const KXPBitmap& bitmap, const KXPBltPos& position, COLORREF hiding)
        : dc_(dc), bitmap_(bitmap), position_(Crop(dc, bitmap, position)), hiding_(hiding) {}

    // Called for each band under its clip, with the band's edges on the page.
    using DrawBand = std::function<void(LONG top, LONG bottom)>;

    void Draw(const DrawBand& draw) const {
        if (!position_) return;
        const RECT& src = position_->src;
        std::vector<RECT> boxes;
        for (LONG top = src.top, bottom; top < src.bottom; top = bottom) {
            for (bottom = top + 1; bottom < src.bottom && RowsAreEqual(top, bottom);) {
                ++bottom;
            }
            AddRuns(top, bottom, boxes);
            if (boxes.size() >= kBoxesInBand || bottom == src.bottom) DrawWithin(std::exchange(boxes, {}), draw);
        }
    }

private:
    bool RowsAreEqual(int a, int b) const { return std::ranges::equal(RowOf(bitmap_, a), RowOf(bitmap_, b)); }

    void AddRuns(LONG top, LONG bottom, std::vector<RECT>& boxes) const {
        std::vector<uint32_t> row(bitmap_.width);
        ConvertRow(bitmap_, top, {reinterpret_cast<uint8_t*>(row.data()), row.size() * sizeof row[0]}, sizeof row[0]);
        const uint32_t hiding = RGB(GetBValue(hiding_), GetGValue(hiding_), GetRValue(hiding_));
        const auto end = row.begin() + position_->src.right;
        for (auto at = row.begin() + position_->src.left; at != end;) {
            const auto first = std::find_if(at, end, [=](uint32_t pixel) { return pixel != hiding; });
            at = std::find(first, end, hiding);
            if (first != at) boxes.push_back({first - row.begin(), top, at - row.begin(), bottom});
        }
    }

    RECT OnPage(const RECT& box) const {
        const auto& [dst, src] = *position_;
        const auto x = [&](LONG at) { return Landing(at, src.left, src.right, dst.left, dst.right); };
        const auto y = [&](LONG at) { return Landing(at, src.top, src.bottom, dst.top, dst.bottom); };
        return {x(box.left), y(box.top), x(box.right), y(box.bottom)};
    }

    UniqueRegion RegionOf(const std::vector<RECT>& boxes) const {
        RGNDATAHEADER header{.dwSize = sizeof header, .iType = RDH_RECTANGLES};
        ByteWriter rectangles;
        for (const RECT& box : boxes) {
            RECT place = OnPage(box);
            LPtoDP(dc_, reinterpret_cast<POINT*>(&place), 2);
            if (place.left > place.right) std::swap(place.left, place.right);
            if (place.top > place.bottom) std::swap(place.top, place.bottom);
            if (IsRectEmpty(&place)) continue;
            UnionRect(&header.rcBound, &header.rcBound, &place);
            rectangles.Put(place);
            ++header.nCount;
        }
        ByteWriter data;
        data.Put(header);
        data.Append(rectangles.Finish());
        const ByteBuffer bytes = data.Finish();
        return UniqueRegion(ExtCreateRegion(nullptr, bytes.size(), reinterpret_cast<const RGNDATA*>(bytes.data())));
    }

    void DrawWithin(const std::vector<RECT>& boxes, const DrawBand& draw) const {
        if (boxes.empty()) return;
        const UniqueRegion region = RegionOf(boxes);
        const ScopedSaveDC saved(dc_);
        if (!region || ExtSelectClipRgn(dc_, region.get(), RGN_AND) <= NULLREGION) return;
        draw(OnPage(boxes.front()).top, OnPage(boxes.back()).bottom);
    }

    HDC dc_;
    const KXPBitmap& bitmap_;
    std::optional<KXPBltPos> position_;
    COLORREF hiding_;
};

Stencil StencilOfMask(HDC dc, const KXPBitmap& mask, const KXPMaskPos& position) {
    return {dc, mask, position.stretch, RGB(255, 255, 255)};
}

// The printer is sent whatever it is given, however little of it the clip shows.
void DrawRowsBetween(HDC dc, const ImageObject& object, LONG top, LONG bottom) {
    auto position = Crop(dc, object.image, object.position);
    if (!position) return;
    if (const auto [dst, src] = *position; dst.top < dst.bottom && top < bottom) {
        const auto rowAt = [&](LONG y) {
            return Landing(std::clamp(y, dst.top, dst.bottom), dst.top, dst.bottom, src.top, src.bottom);
        };
        const auto edgeOf = [&](LONG row) { return Landing(row, src.top, src.bottom, dst.top, dst.bottom); };
        const LONG first = rowAt(top);
        LONG end = rowAt(bottom);
        if (end < src.bottom && edgeOf(end) < bottom) ++end;
        position = {{dst.left, edgeOf(first), dst.right, edgeOf(end)}, {src.left, first, src.right, end}};
    }
    GdiDrawImage(dc, {.image = object.image, .position = *position, .clip = object.clip});
}

OwnedBitmap BlockOf(const KXPBitmap& pattern) {
    const auto enough = [](int length) { return (kLeastBlock + length - 1) / length * length; };
    OwnedBitmap block(enough(pattern.width), enough(pattern.height), 24);
    for (int y = 0; y < block->height; ++y) {
        for (int x = 0; x < block->width; x += pattern.width) {
            ConvertRow(pattern, y % pattern.height, block.Row(y).subspan(RowBytes(x, 24)));
        }
    }
    return block;
}

void FillWithPictures(HDC dc, const PathObject& object) {
    const ScopedClip clip(dc, object.clip);
    const ScopedClip shape(dc, &object.path);
    RECT area;
    if (GetClipBox(dc, &area) <= NULLREGION) return;
    const OwnedBitmap block = BlockOf(*object.brush->pattern);
    const SIZE size{block->width, block->height};
    const POINT origin = object.brushOrigin ? *object.brushOrigin : POINT{};
    const auto start = [](LONG edge, int64_t origin, LONG step) -> LONG {
        return edge - ((edge - origin) % step + step) % step;
    };
    // Drivers cut what reaches beyond the clip themselves, and not to whole pixels of the picture.
    for (LONG y = start(area.top, origin.y, size.cy); y < area.bottom; y += size.cy) {
        for (LONG x = start(area.left, origin.x, size.cx); x < area.right; x += size.cx) {
            RECT dst{x, y, x + size.cx, y + size.cy};
            IntersectRect(&dst, &dst, &area);
            GdiDrawImage(dc, {*block, {dst, {dst.left - x, dst.top - y, dst.right - x, dst.bottom - y}}});
        }
    }
}

bool HasColourPattern(const PathObject& object) {
    return object.brush && object.brush->kind == KXP_BRUSH_PATTERN && HasDrawnDepth(*object.brush->pattern) &&
           !FiguresOf(object.path).empty() && BinaryRasterOperation(object.mix) == R2_COPYPEN;
}

}  // namespace

bool IsPostScript(HDC dc) {
    return std::ranges::any_of(std::array{POSTSCRIPT_PASSTHROUGH, POSTSCRIPT_IGNORE}, [dc](int escape) {
        return ExtEscape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<const char*>(&escape), 0, nullptr) > 0;
    });
}

void PostScriptDrawPath(HDC dc, const PathObject& object) {
    if (IsMasked(object) && !(object.maskPos->flags & KXP_MASKPOS_PATTERN)) {
        const OwnedPath box = OwnedPath::Box(*CornersOf(object.path));
        StencilOfMask(dc, *object.mask, *object.maskPos).Draw([&](LONG, LONG) {
            GdiDrawPath(dc, {.path = *box, .brush = object.brush, .clip = object.clip});
        });
    } else if (HasColourPattern(object) && DeviceScaleOf(dc) >= kFinestPattern) {
        FillWithPictures(dc, object);
        GdiDrawPath(dc, {.path = object.path, .pen = object.pen, .clip = object.clip});
    } else {
        GdiDrawPath(dc, object);
    }
}

void PostScriptDrawImage(HDC dc, const ImageObject& object) {
    const auto draw = [&](LONG top, LONG bottom) { DrawRowsBetween(dc, object, top, bottom); };
    if (IsMasked(object)) {
        StencilOfMask(dc, *object.mask, *object.maskPos).Draw(draw);
    } else if (object.mix.flags & KXP_MIX_TRANSPARENT) {
        Stencil(dc, object.image, object.position, object.mix.transparent).Draw(draw);
    } else {
        GdiDrawImage(dc, object);
    }
}
