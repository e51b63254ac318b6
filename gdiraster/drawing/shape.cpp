#include "gdiraster/drawing/shape.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/path.h"

namespace {

constexpr double kFarthestDevicePixel = 1 << 18;
constexpr double kLargestGdiCoordinate = (1 << 27) - 1;

class PathSink {
public:
    explicit PathSink(HDC dc) : dc_(dc), limit_(CoordinateLimitOf(dc)) {}

    void Rectangle(const RECT& box) const { AddBox(::Rectangle, box); }
    void Ellipse(const RECT& box) const { AddBox(::Ellipse, box); }

    void MoveTo(POINT to) const {
        to = Near(to);
        MoveToEx(dc_, to.x, to.y, nullptr);
    }

    void LineTo(POINT to) const {
        to = Near(to);
        ::LineTo(dc_, to.x, to.y);
    }

    void CurveTo(POINT first, POINT second, POINT to) const {
        const POINT points[] = {Near(first), Near(second), Near(to)};
        PolyBezierTo(dc_, points, std::size(points));
    }

    void Close() const { CloseFigure(dc_); }

private:
    POINT Near(POINT point) const {
        return {std::clamp(point.x, -limit_, limit_), std::clamp(point.y, -limit_, limit_)};
    }

    void AddBox(decltype(&::Rectangle) add, const RECT& box) const {
        const auto [left, top, right, bottom] = Limited(box, limit_);
        add(dc_, left, top, right, bottom);
        Close();
    }

    HDC dc_;
    LONG limit_;
};

}  // namespace

double DeviceScaleOf(HDC dc) {
    XFORM transform;
    return GetWorldTransform(dc, &transform) ? DeviceScaleOf(transform) : 1;
}

double DeviceScaleOf(const XFORM& transform) {
    return std::max(
        {std::abs(transform.eM11), std::abs(transform.eM12), std::abs(transform.eM21), std::abs(transform.eM22)});
}

namespace {

LONG CoordinateLimitOfScale(double scale) {
    return static_cast<LONG>(std::min(kFarthestDevicePixel / scale, kLargestGdiCoordinate));
}

}  // namespace

LONG CoordinateLimitOf(HDC dc) {
    return CoordinateLimitOfScale(DeviceScaleOf(dc));
}

LONG CoordinateLimitOf(const XFORM& transform) {
    return CoordinateLimitOfScale(DeviceScaleOf(transform));
}

RECT Limited(const RECT& box, LONG limit) {
    const auto limited = [limit](LONG value) { return std::clamp(value, -limit, limit); };
    return {limited(box.left), limited(box.top), limited(box.right), limited(box.bottom)};
}

UniqueRegion RegionOfBoxes(std::span<const RECT> boxes) {
    RGNDATAHEADER header{.dwSize = sizeof header, .iType = RDH_RECTANGLES, .nCount = DWORD(boxes.size())};
    for (const RECT& box : boxes) {
        UnionRect(&header.rcBound, &header.rcBound, &box);
    }
    std::vector<uint8_t> data(sizeof header + boxes.size_bytes());
    std::memcpy(data.data(), &header, sizeof header);
    std::ranges::copy(boxes, reinterpret_cast<RECT*>(data.data() + sizeof header));
    return UniqueRegion(ExtCreateRegion(nullptr, data.size(), reinterpret_cast<const RGNDATA*>(data.data())));
}

void GdiBuildPath(HDC dc, const KXPPath& path) {
    SetPolyFillMode(dc, path.flags & KXP_PATH_WINDING ? WINDING : ALTERNATE);
    BeginPath(dc);
    WalkPath(path, PathSink(dc));
    EndPath(dc);
}

ScopedClip::ScopedClip(HDC dc, const KXPPath* clip, const Checkpoint& checkpoint) : dc_(dc), saved_(dc) {
    if (!clip || FiguresOf(*clip).empty()) return;
    if (clip->flags & KXP_PATH_RECT) {
        NarrowTo(CornersOf(*clip).value_or(RECT{}));
        return;
    }
    if (const auto polygons = HeavyPolygons(dc, *clip)) {
        NarrowClipTo(dc, *polygons, clip->flags & KXP_PATH_WINDING, checkpoint);
        return;
    }
    GdiBuildPath(dc, *clip);
    // A path that encloses nothing gives no region, and must let nothing through.
    if (!SelectClipPath(dc, RGN_AND)) NarrowTo({});
}

void ScopedClip::NarrowTo(const RECT& box) const {
    const auto [left, top, right, bottom] = Limited(box, CoordinateLimitOf(dc_));
    IntersectClipRect(dc_, std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
}
