#include "docwriter/truetype/outline.h"

#include <optional>

namespace {

constexpr size_t kIndexToLocFormatOffset = 50;  // in "head"

constexpr size_t kMaxPoints = UINT16_MAX;
constexpr int kMaxDepth = 16;
// Over all levels. Depth alone would not bound the work, which multiplies with each level.
constexpr int kMaxComponents = 1024;

// The flags of a simple glyph's point.
constexpr uint8_t kOnCurve = 0x01;
constexpr uint8_t kRepeat = 0x08;

struct AxisFlags {
    uint8_t isShort;
    uint8_t positiveOrSame;
};
constexpr AxisFlags kXAxis{0x02, 0x10};
constexpr AxisFlags kYAxis{0x04, 0x20};

// The flags of a composite glyph's component.
constexpr uint16_t ARG_1_AND_2_ARE_WORDS = 0x0001;
constexpr uint16_t ARGS_ARE_XY_VALUES = 0x0002;
constexpr uint16_t WE_HAVE_A_SCALE = 0x0008;
constexpr uint16_t MORE_COMPONENTS = 0x0020;
constexpr uint16_t WE_HAVE_AN_X_AND_Y_SCALE = 0x0040;
constexpr uint16_t WE_HAVE_A_TWO_BY_TWO = 0x0080;
constexpr uint16_t SCALED_COMPONENT_OFFSET = 0x0800;

std::vector<uint8_t> ReadPointFlags(TtfCursor& in, size_t count) {
    std::vector<uint8_t> flags;
    while (flags.size() < count) {
        const uint8_t flag = in.U8();
        flags.insert(flags.end(), flag & kRepeat ? 1 + in.U8() : 1, flag);
    }
    flags.resize(count);
    return flags;
}

std::vector<int16_t> ReadCoordinates(TtfCursor& in, const std::vector<uint8_t>& flags, AxisFlags axis) {
    std::vector<int16_t> values;
    values.reserve(flags.size());
    int16_t value = 0;
    for (const uint8_t flag : flags) {
        if (flag & axis.isShort) {
            value += flag & axis.positiveOrSame ? in.U8() : -in.U8();
        } else if (!(flag & axis.positiveOrSame)) {
            value += in.I16();
        }
        values.push_back(value);
    }
    return values;
}

KXTtfOutline ReadSimpleGlyph(TtfCursor in, size_t contours) {
    const Bytes ends = in.Take(contours, sizeof(uint16_t));
    const size_t count = TtfWordAt(ends, contours - 1) + 1;
    if (count > kMaxPoints) throw Malformed("a glyph has too many points");
    in.Skip(in.U16());  // the instructions
    const auto flags = ReadPointFlags(in, count);
    const auto xs = ReadCoordinates(in, flags, kXAxis);
    const auto ys = ReadCoordinates(in, flags, kYAxis);

    KXTtfOutline outline(count);
    for (size_t i = 0; i < count; ++i) {
        outline[i] = KXGlyphPoint::Make(xs[i], ys[i], !(flags[i] & kOnCurve), false);
    }
    for (size_t i = 0; i < contours; ++i) {
        const uint16_t end = TtfWordAt(ends, i);
        if (end >= count) throw Malformed("a contour ends beyond its glyph");
        outline[end].yWord |= KXGlyphPoint::kFlag;
    }
    return outline;
}

// Where a composite glyph puts a component.
class Placement {
public:
    Placement(TtfCursor& in, uint16_t flags) : offsetIsScaled_(flags & SCALED_COMPONENT_OFFSET) {
        const auto argument = [&]() -> int { return flags & ARG_1_AND_2_ARE_WORDS ? in.I16() : in.I8(); };
        const Offset offset{argument(), argument()};
        if (flags & ARGS_ARE_XY_VALUES) offset_ = offset;
        const Matrix matrix = ReadMatrix(in, flags);
        if (matrix.xx * matrix.yy != matrix.xy * matrix.yx) matrix_ = matrix;
    }

    KXGlyphPoint Apply(KXGlyphPoint point) const {
        Offset at{point.X(), point.Y()};
        at = offsetIsScaled_ ? Transform(Move(at)) : Move(Transform(at));
        return KXGlyphPoint::Make(at.x, at.y, point.IsControl(), point.EndsContour());
    }

private:
    struct Offset {
        int x;
        int y;
    };

    struct Matrix {
        float xx, xy, yx, yy;
    };

    // All zero when the component has none.
    static Matrix ReadMatrix(TtfCursor& in, uint16_t flags) {
        const auto f2Dot14 = [&] { return in.I16() / 16384.0f; };
        if (flags & WE_HAVE_A_SCALE) {
            const float scale = f2Dot14();
            return {scale, 0, 0, scale};
        }
        if (flags & WE_HAVE_AN_X_AND_Y_SCALE) return {f2Dot14(), 0, 0, f2Dot14()};
        if (flags & WE_HAVE_A_TWO_BY_TWO) return {f2Dot14(), f2Dot14(), f2Dot14(), f2Dot14()};
        return {};
    }

    Offset Move(Offset at) const { return {at.x + offset_.x, at.y + offset_.y}; }

    Offset Transform(Offset at) const {
        if (!matrix_) return at;
        const auto [xx, xy, yx, yy] = *matrix_;
        return {static_cast<int>(at.x * xx + at.y * yx + 0.5f), static_cast<int>(at.x * xy + at.y * yy + 0.5f)};
    }

    Offset offset_{};
    bool offsetIsScaled_;
    std::optional<Matrix> matrix_;
};

class OutlineReader {
public:
    explicit OutlineReader(const KXTtfFace& face)
        : locations_(face.Table(TtfTag("loca"))),
          glyphs_(face.Table(TtfTag("glyf"))),
          longLocations_(TtfCursor(face.Table(TtfTag("head")), kIndexToLocFormatOffset).U16() != 0) {}

    KXTtfOutline Read(uint16_t glyph, int depth = 0) {
        visited_.push_back(glyph);
        const uint32_t offset = LocationOf(glyph);
        if (offset == LocationOf(glyph + 1)) return {};
        TtfCursor in(glyphs_, offset);
        const int16_t contours = in.I16();
        in.Skip(4, sizeof(int16_t));  // the box
        if (contours == 0) return {};
        return contours > 0 ? ReadSimpleGlyph(in, contours) : ReadComposite(in, depth);
    }

    bool AreInOrder(size_t glyphCount) const {
        for (size_t glyph = 0; glyph < glyphCount; ++glyph) {
            if (LocationOf(glyph) > LocationOf(glyph + 1)) return false;
        }
        return LocationOf(glyphCount) <= glyphs_.size();
    }

    const std::vector<uint16_t>& Visited() const { return visited_; }

private:
    uint32_t LocationOf(size_t glyph) const {
        if (longLocations_) return TtfCursor(locations_, glyph * sizeof(uint32_t)).U32();
        return 2 * TtfWordAt(locations_, glyph);
    }

    KXTtfOutline ReadComposite(TtfCursor in, int depth) {
        KXTtfOutline outline;
        for (uint16_t flags = MORE_COMPONENTS; flags & MORE_COMPONENTS;) {
            if (depth >= kMaxDepth || ++components_ > kMaxComponents) throw Malformed("a glyph is too intricate");
            flags = in.U16();
            const KXTtfOutline component = Read(in.U16(), depth + 1);
            if (outline.size() + component.size() > kMaxPoints) throw Malformed("a glyph has too many points");
            const Placement placement(in, flags);
            for (const KXGlyphPoint point : component) {
                outline.push_back(placement.Apply(point));
            }
        }
        return outline;
    }

    Bytes locations_;
    Bytes glyphs_;
    bool longLocations_;
    int components_ = 0;
    std::vector<uint16_t> visited_;
};

}  // namespace

KXTtfOutline TtfGetGlyphOutline(const KXTtfFace& face, uint16_t glyph) {
    return OutlineReader(face).Read(glyph);
}

std::vector<uint16_t> TtfGetGlyphParts(const KXTtfFace& face, uint16_t glyph) {
    OutlineReader reader(face);
    reader.Read(glyph);
    return reader.Visited();
}

bool TtfHasOrderedGlyphs(const KXTtfFace& face, uint16_t glyphCount) {
    return OutlineReader(face).AreInOrder(glyphCount);
}
