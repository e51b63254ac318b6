#include "gdiraster/drawing/heavy_path.h"

#include <algorithm>
#include <cmath>

#include "core/path.h"
#include "gdiraster/drawing/shape.h"

namespace {

constexpr LONG kBandRows = 8;

// The figures where the device context's transform puts them, in whole device pixels as GDI puts a path's points.
std::vector<PathFigure> DeviceFiguresOf(HDC dc, std::vector<PathFigure> figures) {
    const double limit = CoordinateLimitOf(dc);
    std::vector<POINT> points;
    for (const PathFigure& figure : figures) {
        for (const PathVertex& vertex : figure) {
            points.push_back({std::lround(std::clamp(vertex.at.x, -limit, limit)),
                              std::lround(std::clamp(vertex.at.y, -limit, limit))});
        }
    }
    LPtoDP(dc, points.data(), std::ssize(points));
    auto next = points.begin();
    for (PathFigure& figure : figures) {
        for (PathVertex& vertex : figure) {
            vertex.at = {double(next->x), double(next->y)};
            ++next;
        }
    }
    return figures;
}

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
    Polygons polygons;
    for (const PathFigure& figure : DeviceFiguresOf(dc, FiguresIn(path))) {
        polygons.Add(figure);
    }
    if (!polygons.IsTangled()) return std::nullopt;
    return polygons;
}

namespace {

UniqueRegion RegionOf(HDC dc, const Polygons& polygons, bool winding, const Checkpoint& checkpoint) {
    // GDI takes time by the square of the rectangles that make a new region, and the bands share no rows.
    UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
    ScanInBands(dc, polygons, winding, checkpoint, [&](const Rows& rows, const RECT&) {
        if (!rows.IsEmpty()) CombineRgn(region.get(), region.get(), rows.Region().get(), RGN_OR);
    });
    return region;
}

}  // namespace

void NarrowClipTo(HDC dc, const Polygons& polygons, bool winding, const Checkpoint& checkpoint) {
    ExtSelectClipRgn(dc, RegionOf(dc, polygons, winding, checkpoint).get(), RGN_AND);
}

HRGN KeptClipRegion::RegionOf(HDC dc, const KXPPath& clip, const Checkpoint& checkpoint) {
    XFORM m;
    if (!IsHeavy(clip) || !GetWorldTransform(dc, &m)) return nullptr;
    const KeptScan<UniqueRegion>::Transform transform{m.eM11, m.eM12, m.eM21, m.eM22, m.eDx, m.eDy};
    return kept_
        .Get(clip, transform, DeviceClipBox(dc),
             [&] {
                 const auto polygons = HeavyPolygons(dc, clip);
                 return polygons ? ::RegionOf(dc, *polygons, clip.flags & KXP_PATH_WINDING, checkpoint)
                                 : UniqueRegion();
             })
        .get();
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
