#include "gdiraster/drawing/heavy_path.h"

#include <algorithm>

#include "core/path.h"
#include "gdiraster/drawing/shape.h"

namespace {

constexpr LONG kBandRows = 8;

// Points as the path gives them, converted to the device all at once.
class DeviceSink {
public:
    explicit DeviceSink(HDC dc) : limit_(CoordinateLimitOf(dc)) {}

    void Rectangle(const RECT& box) {
        MoveTo({box.left, box.top});
        LineTo({box.right, box.top});
        LineTo({box.right, box.bottom});
        LineTo({box.left, box.bottom});
    }
    // Box shapes are never heavy.
    void Ellipse(const RECT& box) { Rectangle(box); }
    void MoveTo(POINT to) { Add(to, Step::Move); }
    void LineTo(POINT to) { Add(to, Step::Line); }
    void CurveTo(POINT first, POINT second, POINT to) {
        Add(first, Step::Curve);
        Add(second, Step::Curve);
        Add(to, Step::Curve);
    }
    void Close() {}

    Polygons Convert(HDC dc) {
        LPtoDP(dc, points_.data(), std::ssize(points_));
        Polygons polygons;
        for (size_t i = 0; i < points_.size(); ++i) {
            const auto at = [&](size_t j) { return std::pair<double, double>(points_[j].x, points_[j].y); };
            const auto [x, y] = at(i);
            if (steps_[i] == Step::Move) {
                polygons.MoveTo(x, y);
            } else if (steps_[i] == Step::Line) {
                polygons.LineTo(x, y);
            } else {
                polygons.CurveTo(x, y, at(i + 1).first, at(i + 1).second, at(i + 2).first, at(i + 2).second);
                i += 2;
            }
        }
        return polygons;
    }

private:
    enum class Step { Move, Line, Curve };

    void Add(POINT point, Step step) {
        points_.push_back({std::clamp(point.x, -limit_, limit_), std::clamp(point.y, -limit_, limit_)});
        steps_.push_back(step);
    }

    LONG limit_;
    std::vector<POINT> points_;
    std::vector<Step> steps_;
};

// The device pixels that the device context lets through, and a little more.
RECT DeviceClipBox(HDC dc) {
    RECT box{};
    GetClipBox(dc, &box);
    POINT corners[] = {{box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    LPtoDP(dc, corners, std::size(corners));
    RECT device{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const POINT& corner : corners) {
        device = {std::min(device.left, corner.x), std::min(device.top, corner.y), std::max(device.right, corner.x),
                  std::max(device.bottom, corner.y)};
    }
    InflateRect(&device, 2, 2);
    return device;
}

class Rows {
public:
    void Add(LONG y, std::span<const Span> spans) {
        for (const auto [left, right] : spans) {
            rects_.push_back({left, y, right, y + 1});
        }
    }

    bool IsEmpty() const { return rects_.empty(); }

    // In device pixels.
    UniqueRegion Region() const { return RegionOfBoxes(rects_); }

private:
    std::vector<RECT> rects_;
};

// Bands of rows within the device context's clip, and a checkpoint before each band.
template <class Band>
void ScanInBands(HDC dc, const Polygons& polygons, bool winding, const Checkpoint& checkpoint, Band band) {
    const RECT area = DeviceClipBox(dc);
    Rows rows;
    LONG top = area.top;
    const auto flush = [&](LONG bottom) {
        band(rows, RECT{area.left, top, area.right, bottom});
        rows = {};
        top = bottom;
    };
    if (checkpoint) checkpoint();
    polygons.Scan(winding, area.top, area.bottom, [&](LONG y, std::span<const Span> spans) {
        if (y - top >= kBandRows) {
            flush(y);
            if (checkpoint) checkpoint();
        }
        rows.Add(y, Overlap(spans, std::array{Span{area.left, area.right}}));
    });
    flush(area.bottom);
}

}  // namespace

std::optional<Polygons> HeavyPolygons(HDC dc, const KXPPath& path) {
    if (!IsHeavy(path)) return std::nullopt;
    DeviceSink sink(dc);
    WalkPath(path, sink);
    Polygons polygons = sink.Convert(dc);
    if (!polygons.IsTangled()) return std::nullopt;
    return polygons;
}

void NarrowClipTo(HDC dc, const Polygons& polygons, bool winding, const Checkpoint& checkpoint) {
    // GDI takes time by the square of the rectangles that make a new region, and the bands share no rows.
    const UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    ScanInBands(dc, polygons, winding, checkpoint, [&](const Rows& rows, const RECT&) {
        if (!rows.IsEmpty()) CombineRgn(region.get(), region.get(), rows.Region().get(), RGN_OR);
    });
    ExtSelectClipRgn(dc, region.get(), RGN_AND);
}

void FillInBands(HDC dc, const Polygons& polygons, bool winding, const Checkpoint& checkpoint) {
    ScanInBands(dc, polygons, winding, checkpoint, [&](const Rows& rows, const RECT& band) {
        if (rows.IsEmpty()) return;
        const ScopedSaveDC saved(dc);
        ExtSelectClipRgn(dc, rows.Region().get(), RGN_AND);
        // A rectangle over the band, in the units that the brush is drawn in, whole units beyond it on every side.
        const LONG margin = static_cast<LONG>(DeviceScaleOf(dc)) + 2;
        POINT corners[] = {{band.left - margin, band.top - margin},
                           {band.right + margin, band.top - margin},
                           {band.right + margin, band.bottom + margin},
                           {band.left - margin, band.bottom + margin}};
        DPtoLP(dc, corners, std::size(corners));
        BeginPath(dc);
        Polygon(dc, corners, std::size(corners));
        EndPath(dc);
        FillPath(dc);
    });
}
