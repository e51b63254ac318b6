#include "companions/printdriver/clipper.h"

#include "companions/printdriver/dc_state.h"
#include "core/bytes.h"
#include "platform/win/gdi.h"

namespace {

// RestoreDC brings back earlier clips, but seldom from far back.
constexpr size_t kRememberedPaths = 8;

// Only the part of a clip near its object is stored. One that hugged a thin line would hide it at a small zoom.
constexpr int kElbowRoom = 32;

UniqueRegion BoxRegion(const RECT& box) {
    return UniqueRegion(CreateRectRgnIndirect(&box));
}

void Intersect(HRGN region, HRGN other) {
    CombineRgn(region, region, other, RGN_AND);
}

UniqueRegion RegionOf(const Outline& shape) {
    std::vector<POINT> points;
    std::vector<INT> counts;
    for (const Figure& figure : shape.figures) {
        const std::vector<POINT> polygon = CornersOf(figure);
        if (polygon.size() < 3) continue;
        points.insert(points.end(), polygon.begin(), polygon.end());
        counts.push_back(polygon.size());
    }
    if (counts.empty()) return BoxRegion({});
    return UniqueRegion(
        CreatePolyPolygonRgn(points.data(), counts.data(), counts.size(), shape.winding ? WINDING : ALTERNATE));
}

}  // namespace

UniqueRegion RegionOfBoxes(std::span<const RECT> boxes) {
    // Few enough for GDI to join quickly.
    constexpr size_t kPiece = 64;
    struct Part {
        UniqueRegion region;
        size_t boxes;
    };
    std::vector<Part> parts;  // ever fewer boxes towards the end
    const auto joinLast = [&] {
        Part last = std::move(parts.back());
        parts.pop_back();
        CombineRgn(parts.back().region.get(), parts.back().region.get(), last.region.get(), RGN_OR);
        parts.back().boxes += last.boxes;
    };
    for (size_t first = 0; first < boxes.size(); first += kPiece) {
        const auto piece = boxes.subspan(first, std::min(kPiece, boxes.size() - first));
        ByteWriter data;
        data.Put(RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, DWORD(piece.size())});
        data.PutMany(piece.data(), piece.size());
        const ByteBuffer bytes = data.Finish();
        UniqueRegion region(ExtCreateRegion(nullptr, bytes.size(), reinterpret_cast<const RGNDATA*>(bytes.data())));
        if (!region) throw std::bad_alloc();
        parts.push_back({std::move(region), piece.size()});
        while (parts.size() > 1 && parts[parts.size() - 2].boxes <= parts.back().boxes)
            joinLast();
    }
    while (parts.size() > 1)
        joinLast();
    return parts.empty() ? BoxRegion({}) : std::move(parts.back().region);
}

void Clipper::Begin() {
    device_ = TransformOf(dc_);
}

bool Clipper::Select(std::span<const RECT> boxes, int mode) {
    if (!device_.KeepsAxes()) return false;
    std::vector<RECT> onPage;
    onPage.reserve(boxes.size());
    for (const auto [left, top, right, bottom] : boxes) {
        const Point corner = device_(PointAt(left, top)), opposite = device_(PointAt(right, bottom));
        const auto [x0, x1] = std::minmax(corner.x, opposite.x);
        const auto [y0, y1] = std::minmax(corner.y, opposite.y);
        onPage.push_back({Round(x0), Round(y0), Round(x1), Round(y1)});
    }
    ExtSelectClipRgn(dc_, RegionOfBoxes(onPage).get(), mode);
    return true;
}

void Clipper::RememberPath() {
    Outline outline = PathOf(dc_);
    const ScopedSaveDC keepsPath(dc_);
    UniqueRegion region(PathToRegion(dc_));
    if (!region) return;
    paths_.push_front({std::move(outline), std::move(region)});
    if (paths_.size() > kRememberedPaths) paths_.pop_back();
}

void Clipper::Narrow(const RECT& box, bool exclude) {
    if (TransformOf(dc_).KeepsAxes()) {
        (exclude ? ExcludeClipRect : IntersectClipRect)(dc_, box.left, box.top, box.right, box.bottom);
        return;
    }
    const POINT corners[] = {
        {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    BeginPath(dc_);
    Polygon(dc_, corners, std::size(corners));
    EndPath(dc_);
    RememberPath();
    SelectClipPath(dc_, exclude ? RGN_DIFF : RGN_AND);
}

void Clipper::Shift(POINT offset) {
    const UniqueRegion clip = BoxRegion({});
    if (GetClipRgn(dc_, clip.get()) <= 0) return;
    const Point onPage = TransformOf(dc_).Vector(PointAt(offset.x, offset.y));
    OffsetRgn(clip.get(), Round(onPage.x), Round(onPage.y));
    SelectClipRgn(dc_, clip.get());
}

std::optional<Outline> Clipper::ForBox(RECT bounds) const {
    RECT box;
    const int complexity = GetRgnBox(VisiblePart(bounds).get(), &box);
    if (complexity == NULLREGION) return Outline{};
    if (complexity == SIMPLEREGION && EqualRect(&box, &bounds)) return std::nullopt;
    InflateRect(&bounds, kElbowRoom, kElbowRoom);
    return Trace(VisiblePart(bounds).get());
}

Outline Clipper::ForShape(const Outline& shape) const {
    const UniqueRegion visible = VisiblePart(BoundsOf(shape));
    RECT box;
    const int complexity = GetRgnBox(visible.get(), &box);
    if (complexity == NULLREGION) return {};
    const Outline cut = CutToBox(shape, box);
    if (complexity == SIMPLEREGION) return cut;
    Intersect(visible.get(), RegionOf(cut).get());
    return Trace(visible.get());
}

UniqueRegion Clipper::VisiblePart(const RECT& bounds) const {
    RECT box;
    IntersectRect(&box, &bounds, &frame_);
    UniqueRegion visible = BoxRegion(box);
    const UniqueRegion clip = BoxRegion({});
    if (GetClipRgn(dc_, clip.get()) > 0) Intersect(visible.get(), clip.get());
    if (GetMetaRgn(dc_, clip.get()) > 0) Intersect(visible.get(), clip.get());
    return visible;
}

Outline Clipper::Trace(HRGN region) const {
    RECT box;
    if (GetRgnBox(region, &box) == COMPLEXREGION) {
        for (const ClipPath& path : paths_) {
            const UniqueRegion part = BoxRegion(box);
            Intersect(part.get(), path.region.get());
            if (EqualRgn(part.get(), region)) return CutToBox(path.outline, box);
        }
    }
    return OutlineOf(region);
}
