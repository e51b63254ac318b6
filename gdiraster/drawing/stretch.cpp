#include "gdiraster/drawing/stretch.h"

#include <algorithm>
#include <functional>
#include <ranges>

#include "gdiraster/drawing/shape.h"

namespace {

constexpr int kChannels = 3;

// Puts one axis of the source in order and cuts it to the bitmap. The destination follows it.
bool CropAxis(LONG& srcFrom, LONG& srcTo, LONG& dstFrom, LONG& dstTo, LONG size) {
    if (srcFrom > srcTo) {
        std::swap(srcFrom, srcTo);
        std::swap(dstFrom, dstTo);
    }
    const LONG from = std::max(srcFrom, 0L);
    const LONG to = std::min(srcTo, size);
    if (from >= to) return false;
    const auto landing = [=](LONG src) { return Landing(src, srcFrom, srcTo, dstFrom, dstTo); };
    std::tie(srcFrom, srcTo, dstFrom, dstTo) = std::tuple(from, to, landing(from), landing(to));
    return dstFrom != dstTo;
}

// The size to which the source must shrink, if it must. Printers and metafiles get all the pixels.
std::optional<SIZE> ShrunkSize(HDC dc, const KXPBltPos& position) {
    if (!IsDisplay(dc)) return std::nullopt;
    const auto& [dst, src] = position;
    POINT corners[] = {{dst.left, dst.top}, {dst.right, dst.bottom}};
    LPtoDP(dc, corners, std::size(corners));
    const SIZE size{std::clamp(std::abs(corners[1].x - corners[0].x), 1L, Width(src)),
                    std::clamp(std::abs(corners[1].y - corners[0].y), 1L, Height(src))};
    if (size.cx == Width(src) && size.cy == Height(src)) return std::nullopt;
    return size;
}

// Where each of so many nearly equal shares of a range begins, and where the last one ends.
std::vector<int> Shares(LONG from, LONG to, int count) {
    std::vector<int> edges(count + 1);
    for (int i = 0; i <= count; ++i) {
        edges[i] = from + int64_t{to - from} * i / count;
    }
    return edges;
}

// Each pixel of the result is the mean of its share of the source.
OwnedBitmap Shrink(const KXPBitmap& bitmap, const RECT& src, SIZE size) {
    const std::vector<int> columns = Shares(src.left, src.right, size.cx);
    const std::vector<int> rows = Shares(src.top, src.bottom, size.cy);
    OwnedBitmap shrunk(size.cx, size.cy, 24);
    ByteBuffer row(static_cast<size_t>(bitmap.width) * kChannels);
    std::vector<uint32_t> columnSums(row.size());
    for (int y = 0; y < size.cy; ++y) {
        std::ranges::fill(columnSums, 0);
        for (int source = rows[y]; source < rows[y + 1]; ++source) {
            ConvertRow(bitmap, source, row);
            std::ranges::transform(columnSums, row, columnSums.begin(), std::plus());
        }
        uint8_t* out = shrunk.Row(y).data();
        for (int x = 0; x < size.cx; ++x) {
            const uint32_t count = (columns[x + 1] - columns[x]) * (rows[y + 1] - rows[y]);
            for (int channel = 0; channel < kChannels; ++channel) {
                uint64_t sum = count / 2;
                for (int source = columns[x]; source < columns[x + 1]; ++source) {
                    sum += columnSums[source * kChannels + channel];
                }
                *out++ = sum / count;
            }
        }
    }
    return shrunk;
}

// Along one axis, a part of the source and where it lands, in either direction.
struct Span {
    LONG srcFrom, srcTo, dstFrom, dstTo;
};

// The pieces of a span that lie within a box: the pixels that land within it whole, and, at each edge of the box that
// a pixel reaches across, that pixel put into its part within the box.
std::vector<Span> WithinBox(const Span& span, LONG boxFrom, LONG boxTo) {
    if (span.dstFrom > span.dstTo) {
        std::vector<Span> pieces = WithinBox({span.srcFrom, span.srcTo, -span.dstFrom, -span.dstTo}, -boxTo, -boxFrom);
        for (Span& piece : pieces) {
            piece.dstFrom = -piece.dstFrom;
            piece.dstTo = -piece.dstTo;
        }
        return pieces;
    }
    if (span.dstTo <= boxFrom || span.dstFrom >= boxTo) return {};
    if (span.dstFrom >= boxFrom && span.dstTo <= boxTo) return {span};
    const auto landing = [&](LONG edge) { return Landing(edge, span.srcFrom, span.srcTo, span.dstFrom, span.dstTo); };
    const auto edges = std::views::iota(span.srcFrom, span.srcTo + 1);
    const auto firstWhere = [&](auto beyond) {
        return span.srcFrom + LONG(std::ranges::partition_point(edges, std::not_fn(beyond)) - edges.begin());
    };
    // The first edge of a pixel within the box, and the last.
    const LONG first = firstWhere([&](LONG edge) { return landing(edge) >= boxFrom; });
    const LONG last = firstWhere([&](LONG edge) { return landing(edge) > boxTo; }) - 1;
    if (first > last) return {{last, first, boxFrom, boxTo}};
    std::vector<Span> pieces;
    if (first > span.srcFrom && landing(first) > boxFrom) pieces.push_back({first - 1, first, boxFrom, landing(first)});
    if (first < last) pieces.push_back({first, last, landing(first), landing(last)});
    if (last < span.srcTo && landing(last) < boxTo) pieces.push_back({last, last + 1, landing(last), boxTo});
    return pieces;
}

// A printer cuts a picture at the box of its clip itself, but to whole pixels of the picture, which it then stretches
// over the part of the box that the picture covers: cut there, a picture shrinks by a pixel or two. So it is cut here,
// into pieces that each land within the box whole. A screen keeps a picture's scale wherever its clip cuts it.
std::vector<KXPBltPos> PiecesWithinClip(HDC dc, const KXPBltPos& position) {
    RECT box;
    const int clip = IsDisplay(dc) ? ERROR : GetClipBox(dc, &box);
    if (clip == NULLREGION) return {};
    if (clip == ERROR) return {position};
    const auto& [dst, src] = position;
    std::vector<KXPBltPos> pieces;
    for (const Span& row : WithinBox({src.top, src.bottom, dst.top, dst.bottom}, box.top, box.bottom)) {
        for (const Span& column : WithinBox({src.left, src.right, dst.left, dst.right}, box.left, box.right)) {
            pieces.push_back({{column.dstFrom, row.dstFrom, column.dstTo, row.dstTo},
                              {column.srcFrom, row.srcFrom, column.srcTo, row.srcTo}});
        }
    }
    return pieces;
}

// A pixel for AlphaBlend, whose channels are multiplied by its alpha.
uint32_t Translucent(COLORREF colour, uint32_t alpha) {
    const auto share = [alpha](uint32_t channel) { return channel * alpha / 255; };
    return alpha << 24 | share(GetRValue(colour)) << 16 | share(GetGValue(colour)) << 8 | share(GetBValue(colour));
}

}  // namespace

std::optional<KXPBltPos> Crop(HDC dc, const KXPBitmap& bitmap, KXPBltPos position) {
    auto& [dst, src] = position;
    const RECT limited = Limited(dst, CoordinateLimitOf(dc));
    const bool shows = EqualRect(&dst, &limited) && CropAxis(src.left, src.right, dst.left, dst.right, bitmap.width) &&
                       CropAxis(src.top, src.bottom, dst.top, dst.bottom, bitmap.height);
    return shows ? std::optional(position) : std::nullopt;
}

std::optional<StretchedBitmap> StretchedBitmap::Make(HDC dc, const KXPBitmap& bitmap, const KXPBltPos& position,
                                                     Shrinking shrinking) {
    const auto cropped = HasDrawnDepth(bitmap) ? Crop(dc, bitmap, position) : std::nullopt;
    if (!cropped) return std::nullopt;
    const auto size = shrinking == Shrinking::Average ? ShrunkSize(dc, *cropped) : std::nullopt;
    if (!size) return StretchedBitmap(dc, Dib(bitmap), *cropped);
    return StretchedBitmap(dc, Dib(Shrink(bitmap, cropped->src, *size)), {cropped->dst, {0, 0, size->cx, size->cy}});
}

void StretchedBitmap::Draw(DWORD operation) const {
    for (const KXPBltPos& piece : PiecesWithinClip(dc_, position_)) {
        dib_.Stretch(dc_, piece, operation);
    }
}

bool BlendThroughShrunkMask(HDC dc, COLORREF colour, const KXPBitmap& mask, const KXPBltPos& position) {
    const auto cropped = mask.bitsPerPixel == 1 ? Crop(dc, mask, position) : std::nullopt;
    const auto size = cropped ? ShrunkSize(dc, *cropped) : std::nullopt;
    if (!size || IsRectEmpty(&cropped->dst)) return false;  // AlphaBlend does not mirror

    uint32_t* pixel = nullptr;
    const UniqueBitmap paint = CreateRgbBitmap(size->cx, size->cy, &pixel);
    if (!paint) return false;
    const OwnedBitmap greys = Shrink(mask, cropped->src, *size);
    for (int y = 0; y < size->cy; ++y) {
        const Bytes row = RowOf(*greys, y);
        for (int x = 0; x < size->cx; ++x) {
            *pixel++ = Translucent(colour, 255 - row[x * kChannels]);
        }
    }
    const RECT& dst = cropped->dst;
    return AlphaBlend(dc, dst.left, dst.top, Width(dst), Height(dst), BitmapDC(paint.get()), 0, 0, size->cx, size->cy,
                      {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA});
}
