#include "companions/printdriver/blits.h"

#include <algorithm>

#include "companions/printdriver/dc_state.h"
#include "companions/printdriver/painting.h"

namespace {

// Ternary raster operations by their index alone.
constexpr BYTE OperationOf(DWORD rop) {
    return rop >> 16;
}

constexpr BYTE kKeepPage = 0xAA;
constexpr BYTE kCopySource = OperationOf(SRCCOPY);

// A slanted picture is sampled this much finer than its own pixels, so that they do not fray.
constexpr double kOversampling = 3;

// Maps the unit square onto a rectangle, which a negative extent mirrors.
Matrix Spanning(double x, double y, double width, double height) {
    return {{width, 0}, {0, height}, {x, y}};
}

Outline ShapeOf(const Matrix& square) {
    return Transformed(BoxOutline({0, 0}, {1, 1}), square);
}

void DrawTurned(Surface& surface, const Picture& picture, const RECT& part, const Matrix& toPage) {
    const Outline shape = Transformed(BoxOutline(part), toPage);
    const bool slanted = !AsBox(shape);
    RECT place = BoundsOf(shape);
    if (slanted && !IntersectRect(&place, &place, &surface.Layout().frame)) return;
    const double pixel = std::max(1.0, toPage.Scale() / kOversampling);
    SIZE size{std::max(1L, Round(Width(place) / pixel)), std::max(1L, Round(Height(place) / pixel))};
    if (!slanted) size = toPage.KeepsAxes() ? SIZE{Width(part), Height(part)} : SIZE{Height(part), Width(part)};

    const Matrix toOld = Spanning(place.left, place.top, 1.0 * Width(place) / size.cx, 1.0 * Height(place) / size.cy)
                             .Then(toPage.Inverse());
    const Picture turned = Resample(picture, part, size, toOld);
    surface.Draw(turned, {place, turned.Bounds()}, slanted ? &shape : nullptr);
}

// The matrices map the unit square onto a part of the picture, and onto where that goes on the page.
void DrawPicture(Surface& surface, const Picture& picture, const Matrix& source, const Matrix& target) {
    RECT part = BoundsOf(ShapeOf(source));
    const RECT whole = picture.Bounds();
    if (!IntersectRect(&part, &part, &whole) || !std::isnormal(source.Determinant() * target.Determinant())) return;
    const Matrix toPage = source.Inverse().Then(target);
    if (toPage.KeepsAxes() && toPage.xAxis.x > 0 && toPage.yAxis.y > 0) {
        surface.Draw(picture, {BoundsOf(Transformed(BoxOutline(part), toPage)), part});
    } else {
        DrawTurned(surface, picture, part, toPage);
    }
}

// Prints a transfer that is more than a copy of its source; false for one that is not.
bool PrintOperation(Surface& surface, BYTE operation, const Matrix& target) {
    const Outline shape = ShapeOf(target);
    switch (operation) {
        case kCopySource:
            return false;
        case kKeepPage:
            break;
        case OperationOf(BLACKNESS):
            FillSolid(surface, shape, RGB(0, 0, 0));
            break;
        case OperationOf(WHITENESS):
            FillSolid(surface, shape, RGB(255, 255, 255));
            break;
        case OperationOf(PATCOPY):
            FillWithBrush(surface, shape, GetCurrentObject(surface.Dc(), OBJ_BRUSH));
            break;
        default:
            surface.Rasterize(BoundsOf(shape));
    }
    return true;
}

// The records of these transfers name their fields alike.
template <class Blit>
Dib SourceOf(const Record& record, const Blit& blit) {
    Dib dib{record.Part(blit.offBmiSrc, blit.cbBmiSrc), record.Part(blit.offBitsSrc, blit.cbBitsSrc), blit.iUsageSrc};
    if constexpr (requires { blit.cScans; }) dib.rows = blit.cScans;
    return dib;
}

// Only its bits count, whatever colours it names.
template <class Blit>
Dib MaskOf(const Record& record, const Blit& blit) {
    return {record.Part(blit.offBmiMask, blit.cbBmiMask), record.Part(blit.offBitsMask, blit.cbBitsMask),
            DIB_PAL_COLORS};
}

// Checks its bitmaps even where they are not needed here, because GDI may get to play the record.
template <class Blit>
Blit Read(const Record& record) {
    const auto blit = record.As<Blit>();
    if (blit.offBmiSrc) ReadHeader(SourceOf(record, blit));
    if constexpr (requires { blit.offBmiMask; }) {
        if (blit.offBmiMask) ReadHeader(MaskOf(record, blit));
    }
    return blit;
}

template <class Blit>
Picture PictureOf(const Surface& surface, const Record& record, const Blit& blit) {
    return {Decode(surface.Dc(), SourceOf(record, blit))};
}

template <class Blit>
Matrix TargetOf(const Surface& surface, const Blit& blit) {
    return Spanning(blit.xDest, blit.yDest, blit.cxDest, blit.cyDest).Then(TransformOf(surface.Dc()));
}

template <class Blit>
Matrix SourcePartOf(const Blit& blit) {
    if constexpr (requires { blit.cxSrc; }) {
        return Spanning(blit.xSrc, blit.ySrc, blit.cxSrc, blit.cySrc).Then(Matrix::From(blit.xformSrc));
    } else {
        return Spanning(blit.xSrc, blit.ySrc, blit.cxDest, blit.cyDest).Then(Matrix::From(blit.xformSrc));
    }
}

// Hides the pixels of the source for which the record's mask has the given bit.
template <class Blit>
void ApplyMask(Picture& picture, const Surface& surface, const Record& record, const Blit& blit, int hiddenBit) {
    if (blit.cbBmiMask == 0) return;
    const OwnedBitmap mask = Decode(surface.Dc(), MaskOf(record, blit));
    const RECT part = BoundsOf(ShapeOf(SourcePartOf(blit)));
    picture.HideWhere([&](int x, int y) {
        const unsigned column = x - part.left + blit.xMask, row = y - part.top + blit.yMask;
        return IndexAt(RowOf(*mask, row % mask->height), column % mask->width, 1) == hiddenBit;
    });
}

template <class Blit>
void PrintPlainBlit(Surface& surface, const Record& record) {
    const auto blit = Read<Blit>(record);
    const Matrix target = TargetOf(surface, blit);
    if (PrintOperation(surface, OperationOf(blit.dwRop), target)) return;
    DrawPicture(surface, PictureOf(surface, record, blit), SourcePartOf(blit), target);
}

// The rows of the source count from the bottom, in this and the next.
void PrintStretchedDib(Surface& surface, const Record& record) {
    const auto blit = Read<EMRSTRETCHDIBITS>(record);
    const Matrix target = TargetOf(surface, blit);
    if (PrintOperation(surface, OperationOf(blit.dwRop), target)) return;
    const Picture picture = PictureOf(surface, record, blit);
    const double top = 1.0 * picture.image->height - blit.ySrc - blit.cySrc;
    DrawPicture(surface, picture, Spanning(blit.xSrc, top, blit.cxSrc, blit.cySrc), target);
}

void PrintDibBand(Surface& surface, const Record& record) {
    const auto blit = Read<EMRSETDIBITSTODEVICE>(record);
    const Picture picture = PictureOf(surface, record, blit);
    const Point corner = TransformOf(surface.Dc())(PointAt(blit.xDest, blit.yDest));
    const Point pixel = surface.Layout().sourcePixel;
    const double top = 1.0 * blit.iStartScan + picture.image->height - blit.ySrc - blit.cySrc;
    DrawPicture(surface, picture, Spanning(blit.xSrc, top, blit.cxSrc, blit.cySrc),
                Spanning(corner.x, corner.y, blit.cxSrc * pixel.x, blit.cySrc * pixel.y));
}

void PrintMaskedBlit(Surface& surface, const Record& record) {
    const auto blit = Read<EMRMASKBLT>(record);
    const Matrix target = TargetOf(surface, blit);
    const BYTE whereSet = OperationOf(blit.dwRop), whereClear = blit.cbBmiMask ? blit.dwRop >> 24 : whereSet;
    const bool cutsOut = std::minmax(whereSet, whereClear) == std::minmax(kKeepPage, kCopySource);
    if (whereSet != whereClear && !cutsOut) return surface.Rasterize(BoundsOf(ShapeOf(target)));
    if (!cutsOut && PrintOperation(surface, whereSet, target)) return;
    Picture picture = PictureOf(surface, record, blit);
    if (cutsOut) ApplyMask(picture, surface, record, blit, whereSet == kKeepPage);
    DrawPicture(surface, picture, SourcePartOf(blit), target);
}

void PrintParallelogram(Surface& surface, const Record& record) {
    const auto blit = Read<EMRPLGBLT>(record);
    const auto corner = [&](int index) { return PointAt(blit.aptlDest[index].x, blit.aptlDest[index].y); };
    const Matrix target{corner(1) - corner(0), corner(2) - corner(0), corner(0)};
    Picture picture = PictureOf(surface, record, blit);
    ApplyMask(picture, surface, record, blit, 0);
    DrawPicture(surface, picture, SourcePartOf(blit), target.Then(TransformOf(surface.Dc())));
}

void PrintKeyedBlit(Surface& surface, const Record& record) {
    const auto blit = Read<EMRTRANSPARENTBLT>(record);
    Picture picture = PictureOf(surface, record, blit);
    picture.HideColour(PlainColour(surface.Dc(), blit.dwRop));
    DrawPicture(surface, picture, SourcePartOf(blit), TargetOf(surface, blit));
}

void PrintBlend(Surface& surface, const Record& record) {
    const auto blit = Read<EMRALPHABLEND>(record);
    const auto blend = ByteReader(BytesOf(blit.dwRop)).Get<BLENDFUNCTION>();
    const Matrix target = TargetOf(surface, blit);
    if (blend.SourceConstantAlpha < 255 || blend.AlphaFormat & AC_SRC_ALPHA) {
        return surface.Rasterize(BoundsOf(ShapeOf(target)));
    }
    DrawPicture(surface, PictureOf(surface, record, blit), SourcePartOf(blit), target);
}

// Every shade from one colour to the other, to the right or downwards.
Picture Ramp(const TRIVERTEX& from, const TRIVERTEX& to, bool down) {
    constexpr int kShades = 256, kBreadth = 2;
    std::vector<COLORREF> shades;
    for (int i = 0; i < kShades; ++i) {
        const auto mix = [&](int first, int last) { return (first + (last - first) * i / (kShades - 1)) >> 8; };
        shades.push_back(RGB(mix(from.Red, to.Red), mix(from.Green, to.Green), mix(from.Blue, to.Blue)));
    }
    OwnedBitmap ramp(down ? kBreadth : kShades, down ? kShades : kBreadth, 8, KXP_BMP_TOPDOWN, shades);
    for (int y = 0; y < ramp->height; ++y) {
        for (int x = 0; x < ramp->width; ++x) {
            ramp.Row(y)[x] = down ? y : x;
        }
    }
    return {std::move(ramp)};
}

void PrintGradient(Surface& surface, const Record& record) {
    const auto fill = record.As<EMRGRADIENTFILL>();
    ByteReader in = record.From(offsetof(EMRGRADIENTFILL, Ver));
    const auto vertices = in.GetMany<std::vector<TRIVERTEX>>(fill.nVer);
    const auto nextVertex = [&] {
        const uint32_t index = in.U32();
        if (index >= vertices.size()) throw Malformed("a gradient lacks a vertex");
        return vertices[index];
    };
    const Matrix transform = TransformOf(surface.Dc());
    Outline triangles;
    for (DWORD i = 0; i < fill.nTri; ++i) {
        const TRIVERTEX a = nextVertex(), b = nextVertex();
        if (fill.ulMode == GRADIENT_FILL_TRIANGLE) {
            const TRIVERTEX c = nextVertex();
            triangles.figures.push_back(FigureThrough({PointAt(a.x, a.y), PointAt(b.x, b.y), PointAt(c.x, c.y)}));
            continue;
        }
        const Picture ramp = Ramp(a, b, fill.ulMode == GRADIENT_FILL_RECT_V);
        DrawPicture(surface, ramp, Spanning(0, 0, ramp.image->width, ramp.image->height),
                    Spanning(a.x, a.y, 1.0 * b.x - a.x, 1.0 * b.y - a.y).Then(transform));
    }
    if (!triangles.figures.empty()) surface.Rasterize(BoundsOf(Transformed(triangles, transform)));
}

}  // namespace

bool PrintBlit(Surface& surface, const Record& record) {
    switch (record.Type()) {
        case EMR_BITBLT:
            PrintPlainBlit<EMRBITBLT>(surface, record);
            break;
        case EMR_STRETCHBLT:
            PrintPlainBlit<EMRSTRETCHBLT>(surface, record);
            break;
        case EMR_STRETCHDIBITS:
            PrintStretchedDib(surface, record);
            break;
        case EMR_SETDIBITSTODEVICE:
            PrintDibBand(surface, record);
            break;
        case EMR_MASKBLT:
            PrintMaskedBlit(surface, record);
            break;
        case EMR_PLGBLT:
            PrintParallelogram(surface, record);
            break;
        case EMR_TRANSPARENTBLT:
            PrintKeyedBlit(surface, record);
            break;
        case EMR_ALPHABLEND:
            PrintBlend(surface, record);
            break;
        case EMR_GRADIENTFILL:
            PrintGradient(surface, record);
            break;
        default:
            return false;
    }
    return true;
}

void PlayMaskedBlit(const Record& record) {
    auto blit = record.As<EMRMASKBLT>();
    if (!blit.offBmiMask) return record.Play();
    auto header = ReadHeader(MaskOf(record, blit));
    header.biSize = sizeof header;
    header.biBitCount = 1;
    header.biCompression = BI_RGB;
    header.biClrUsed = 0;
    ByteWriter data;
    data.Append(record.From(sizeof blit).Rest());
    blit.iUsageMask = DIB_RGB_COLORS;
    blit.offBmiMask = sizeof blit + data.Size();
    blit.cbBmiMask = sizeof header + sizeof kMaskPalette;
    data.Put(header);
    data.PutMany(kMaskPalette, std::size(kMaskPalette));
    record.PlayInstead(blit, data.Finish());
}

void PlayKeyedBlit(HDC dc, const Record& record) {
    const auto blit = record.As<EMRTRANSPARENTBLT>();
    const OwnedBitmap image = Decode(dc, SourceOf(record, blit));
    uint32_t* pixels = nullptr;
    const UniqueBitmap bitmap = CreateRgbBitmap(image->width, image->height, &pixels);
    if (!bitmap) throw std::bad_alloc();
    for (int y = 0; y < image->height; ++y) {
        const auto row = reinterpret_cast<uint8_t*>(pixels + y * image->width);
        ConvertRow(*image, y, {row, image->width * sizeof *pixels}, sizeof *pixels);
    }
    const RECT part = BoundsOf(ShapeOf(SourcePartOf(blit)));
    GdiTransparentBlt(dc, blit.xDest, blit.yDest, blit.cxDest, blit.cyDest, BitmapDC(bitmap.get()), part.left, part.top,
                      Width(part), Height(part), PlainColour(dc, blit.dwRop));
}
