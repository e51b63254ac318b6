#include "companions/vectorraster/coverage.h"

#include "companions/vectorraster/painter.h"

#include <cstring>

namespace {

constexpr LONG kRowsBetweenQuestions = 16;

}  // namespace

void Shape::AddTo(Polygons& polygons) const {
    for (const PathFigure& figure : figures_) {
        polygons.Add(figure);
    }
}

UniqueImage CoverageMask(const Polygons& polygons, bool winding, const RECT& area, const StopQuery& stop) {
    UniqueImage mask = CreateImage(CAIRO_FORMAT_A8, area);
    {
        const ImageRows<uint8_t> rows(mask.get());
        polygons.Scan(winding, area.top, area.bottom, [&](LONG y, std::span<const Span> spans) {
            if ((y - area.top) % kRowsBetweenQuestions == 0) stop.Check();
            uint8_t* row = rows[y - area.top];
            for (const auto [left, right] : Overlap(spans, std::array{Span{area.left, area.right}})) {
                std::memset(row + left - area.left, 0xFF, right - left);
            }
        });
    }
    return mask;
}

UniqueImage SharpFill(const Painter& painter, const Shape& shape, const KXPPath& path, const RECT& bounds) {
    const RECT area = painter.Visible(bounds);
    if (!IsHeavy(path) || IsRectEmpty(&area)) return nullptr;
    Polygons polygons;
    shape.AddTo(polygons);
    if (!polygons.IsTangled()) return nullptr;
    return CoverageMask(polygons, path.flags & KXP_PATH_WINDING, area, painter.Stop());
}
