#include "core/attributes.h"

#include <cstring>

namespace {

template <class Read>
auto Decode(const CKXPObj& node, KXPTag tag, Read read) -> std::optional<decltype(read(std::declval<ByteReader&>()))> {
    ByteReader in(node.GetAttr(tag));
    if (in.Left() == 0) return std::nullopt;
    return read(in);
}

template <PlainRecord T, size_t count>
void GetArray(ByteReader& in, T (&items)[count]) {
    for (T& item : items) {
        item = in.Get<T>();
    }
}

}  // namespace

OwnedText::OwnedText(const KXPText& record, std::wstring_view text, std::vector<KXPCharStep> steps)
    : text_(text.size() + 1), steps_(std::move(steps)), record_(record) {
    text.copy(text_.data(), text.size());
    steps_.resize(text.size());
    record_.text = text_.data();
    record_.steps = steps_.data();
}

void WriteTextAttr(CKXPObj& node, const KXPText& text) {
    constexpr size_t kFixedSize = 34;
    const size_t length = wcslen(text.text);
    ByteWriter out(kFixedSize + length * (sizeof(wchar_t) + sizeof(KXPCharStep)));
    out.Put(text.extraBytes);
    out.Put(text.extra);
    out.Put(text.colour);
    out.Put(text.flags);
    out.Put(text.x);
    out.Put(text.y);
    out.PutMany(text.text, length + 1);
    out.PutMany(text.steps, length);
    node.SetAttr("TEXT", out.Finish());
}

std::optional<OwnedText> DecodeText(const CKXPObj& node) {
    return Decode(node, "TEXT", [](ByteReader& in) {
        KXPText record{};
        GetArray(in, record.extraBytes);
        GetArray(in, record.extra);
        record.colour = in.U32();
        record.flags = in.U16();
        record.x = in.I32();
        record.y = in.I32();
        size_t length = 0;
        for (ByteReader ahead = in; ahead.U16() != 0;) {
            ++length;
        }
        const auto text = in.GetMany<std::wstring>(length);
        in.U16();  // the terminator
        return OwnedText(record, text, in.GetMany<std::vector<KXPCharStep>>(length));
    });
}

void WritePathAttr(CKXPObj& node, KXPTag tag, const KXPPath& path) {
    const auto figures = FiguresOf(path);
    if (figures.empty()) return;
    size_t size = 2 * sizeof(uint16_t);
    for (const KXPSubPath& figure : figures) {
        size += sizeof(uint16_t) + PointsOf(figure).size_bytes();
    }
    ByteWriter out(size);
    out.U16(path.count);
    out.U16(path.flags);
    for (const KXPSubPath& figure : figures) {
        const auto points = PointsOf(figure);
        out.U16(points.size());
        out.PutMany(points.data(), points.size());
    }
    node.SetAttr(tag, out.Finish());
}

std::optional<OwnedPath> DecodePath(const CKXPObj& node, KXPTag tag) {
    PathDecoder decoder;
    const KXPPath* path = decoder.Decode(node, tag);
    return path ? std::optional<OwnedPath>(*path) : std::nullopt;
}

const KXPPath* PathDecoder::Decode(const CKXPObj& node, KXPTag tag) {
    ByteReader in(node.GetAttr(tag));
    if (in.Left() == 0) return nullptr;
    const uint16_t count = in.U16();
    if (count > in.Left() / sizeof(uint16_t)) throw Malformed("a path has more figures than bytes");
    points_.clear();
    figures_.resize(count);
    record_ = {.flags = in.U16()};
    for (KXPSubPath& figure : figures_) {
        figure.pointCount = in.U16();
        const Bytes bytes = in.Take(figure.pointCount, sizeof(KXPPoint));
        const size_t start = points_.size();
        points_.resize(start + figure.pointCount);
        std::memcpy(points_.data() + start, bytes.data(), bytes.size());
    }
    // Only now do the points stay where they are.
    KXPPoint* next = points_.data();
    for (KXPSubPath& figure : figures_) {
        figure.points = next;
        next += figure.pointCount;
    }
    record_.count = figures_.size();
    record_.subpaths = figures_.data();
    if (IsBoxShape(record_) && !CornersOf(record_)) throw Malformed("a box lacks its corners");
    return &record_;
}

void WriteMixAttr(CKXPObj& node, const KXPMix& mix) {
    ByteWriter out(mix.flags ? sizeof mix : 0);
    if (mix.flags) out.U16(mix.flags);
    if (mix.flags & KXP_MIX_XFORM) out.Put(mix.xform);
    if (mix.flags & KXP_MIX_ROP) out.U32(mix.rop4);
    if (mix.flags & KXP_MIX_TRANSPARENT) out.U32(mix.transparent);
    if (mix.flags & KXP_MIX_VALUE) out.U8(mix.value);
    node.SetAttr("MIX", out.Finish());
}

KXPMix DecodeMix(const CKXPObj& node) {
    const auto read = [](ByteReader& in) {
        KXPMix mix{.flags = in.U16()};
        if (mix.flags & KXP_MIX_XFORM) GetArray(in, mix.xform);
        if (mix.flags & KXP_MIX_ROP) mix.rop4 = in.U32();
        if (mix.flags & KXP_MIX_TRANSPARENT) mix.transparent = in.U32();
        if (mix.flags & KXP_MIX_VALUE) mix.value = in.U8();
        return mix;
    };
    return Decode(node, "MIX", read).value_or(KXPMix{});
}

void StripRasterOperation(CKXPObj& node) {
    KXPMix mix = DecodeMix(node);
    mix.flags &= ~KXP_MIX_ROP;
    WriteMixAttr(node, mix);
}

void WriteMaskPosAttr(CKXPObj& node, const KXPMaskPos& position) {
    ByteWriter out(sizeof position);
    out.U16(position.flags);
    out.Append(position.flags & KXP_MASKPOS_PATTERN ? BytesOf(position.origin) : BytesOf(position.stretch));
    node.SetAttr("MASKPOS", out.Finish());
}

std::optional<KXPMaskPos> DecodeMaskPos(const CKXPObj& node) {
    return Decode(node, "MASKPOS", [](ByteReader& in) {
        KXPMaskPos position{.flags = in.U16(), .stretch = {}};
        if (position.flags & KXP_MASKPOS_PATTERN) {
            position.origin = in.Get<POINT>();
        } else {
            position.stretch = in.Get<KXPBltPos>();
        }
        return position;
    });
}

void WriteBrushAttr(CKXPObj& node, StoredBrush brush) {
    ByteWriter out(sizeof brush);
    out.U16(brush.kind);
    out.U32(brush.value);
    node.SetAttr("BRUSH", out.Finish());
}

std::optional<StoredBrush> DecodeBrush(const CKXPObj& node) {
    return Decode(node, "BRUSH", [](ByteReader& in) { return StoredBrush{in.U16(), in.U32()}; });
}

void WriteImageDescriptionAttr(CKXPObj& node, ImageDescription description) {
    ByteWriter out(sizeof description);
    out.U32(description.reserved);
    out.U16(description.type);
    node.SetAttr("IMGDES", out.Finish());
}

std::optional<ImageDescription> DecodeImageDescription(const CKXPObj& node) {
    return Decode(node, "IMGDES", [](ByteReader& in) { return ImageDescription{in.U32(), in.U16()}; });
}
