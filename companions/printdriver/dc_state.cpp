#include "companions/printdriver/dc_state.h"

#include "core/bytes.h"
#include "platform/win/gdi.h"

Matrix TransformOf(HDC dc) {
    XFORM world{};
    POINT windowOrigin{}, viewportOrigin{};
    SIZE window{1, 1}, viewport{1, 1};
    GetWorldTransform(dc, &world);
    GetWindowOrgEx(dc, &windowOrigin);
    GetViewportOrgEx(dc, &viewportOrigin);
    GetWindowExtEx(dc, &window);
    GetViewportExtEx(dc, &viewport);
    return Matrix::From(world)
        .Then(Matrix::Shift(PointAt(-windowOrigin.x, -windowOrigin.y)))
        .Then(Matrix::Scaling(1.0 * viewport.cx / window.cx, 1.0 * viewport.cy / window.cy))
        .Then(Matrix::Shift(PointAt(viewportOrigin.x, viewportOrigin.y)));
}

Outline PathOf(HDC dc) {
    Outline outline{.winding = GetPolyFillMode(dc) == WINDING};
    const int count = GetPath(dc, nullptr, nullptr, 0);
    if (count <= 0) return outline;

    // GetPath answers in whole logical units, which may be far coarser than the page's.
    const ScopedSaveDC saved(dc);
    SetGraphicsMode(dc, GM_ADVANCED);
    ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    std::vector<POINT> points(count);
    std::vector<BYTE> kinds(count);
    GetPath(dc, points.data(), kinds.data(), count);

    int curvePoints = 0;
    for (int i = 0; i < count; ++i) {
        const int kind = kinds[i] & ~PT_CLOSEFIGURE;
        if (kind == PT_MOVETO || i == 0) outline.figures.push_back({.closed = false});
        curvePoints = kind == PT_BEZIERTO ? curvePoints + 1 : 0;
        Figure& figure = outline.figures.back();
        figure.vertices.push_back({PointAt(points[i].x, points[i].y), curvePoints % 3 != 0});
        figure.closed = kinds[i] & PT_CLOSEFIGURE;
    }
    return outline;
}

void SetPath(HDC dc, const Outline& onPage) {
    // RestoreDC would bring back the old path too, so the world transform alone undoes the mapping.
    XFORM world;
    GetWorldTransform(dc, &world);
    const ScopeExit restore([&] { SetWorldTransform(dc, &world); });
    const XFORM none = TransformOf(dc).Inverse().Then(Matrix::From(world)).AsXform();
    SetWorldTransform(dc, &none);
    BeginPath(dc);
    for (const Figure& figure : onPage.figures) {
        const std::vector<POINT> corners = CornersOf(figure);
        Polygon(dc, corners.data(), corners.size());
    }
    EndPath(dc);
}

Outline OutlineDrawnBy(HDC dc, const std::function<void()>& draw) {
    const auto trace = [&] {
        BeginPath(dc);
        draw();
        EndPath(dc);
        const ScopeExit discard([&] { AbortPath(dc); });
        return PathOf(dc);
    };
    const Matrix toPage = TransformOf(dc);
    if (toPage.KeepsAxes() || !std::isnormal(toPage.Determinant())) return trace();

    // Not every system turns rectangles, ellipses and arcs. So they are traced upright, and turned here.
    XFORM world;
    GetWorldTransform(dc, &world);
    const ScopeExit restore([&] { SetWorldTransform(dc, &world); });
    const FLOAT scale = Matrix::From(world).Scale();
    const XFORM upright{.eM11 = scale, .eM22 = scale};
    SetWorldTransform(dc, &upright);
    return Transformed(trace(), TransformOf(dc).Inverse().Then(toPage));
}

COLORREF PlainColour(HDC dc, COLORREF colour) {
    if (colour >> 24 != PALETTEINDEX(0) >> 24) return colour & RGB(255, 255, 255);
    PALETTEENTRY entry{};
    GetPaletteEntries(static_cast<HPALETTE>(GetCurrentObject(dc, OBJ_PAL)), LOWORD(colour), 1, &entry);
    return RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

Outline OutlineOf(HRGN region) {
    ByteBuffer data(GetRegionData(region, 0, nullptr));
    GetRegionData(region, data.size(), reinterpret_cast<RGNDATA*>(data.data()));
    ByteReader in(data);
    Outline outline;
    for (DWORD left = in.Get<RGNDATAHEADER>().nCount; left > 0; --left) {
        outline.figures.push_back(BoxOutline(in.Get<RECT>()).figures[0]);
    }
    return outline;
}
