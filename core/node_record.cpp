// The stored form of nodes and their attributes.
#include <zlib.h>

#include <algorithm>

#include "core/tree.h"
#include "platform/win/scope.h"

namespace {

// The writer's trees are five levels deep.
constexpr int kMaxDepth = 32;

constexpr uint64_t kHeapBlock = ReadAllowance::kHeapBlock;

// Pages and the two lists are understood only outside compressed bodies.
std::unique_ptr<CKXPObj> CreateNode(uint8_t type, ReadScope scope) {
    const bool structural = type == KXP_OBJ_PAGE || type == KXP_OBJ_FONTLIST || type == KXP_OBJ_IMAGELIST;
    if (type >= KXPObjFactory.size() || (structural && scope.inflated)) return std::make_unique<CKXPObj>();
    return KXPObjFactory[type]();
}

// The deflated stream must fill the body exactly: a body size that is off shows here.
ByteBuffer Inflate(Bytes body, ReadAllowance& memory) {
    ByteReader in(body);
    const uint32_t rawLength = in.U32();
    if (rawLength > in.Left() * kMaxInflation) throw Malformed("a body claims more than it can inflate to");
    memory.Charge(rawLength + kHeapBlock);
    ByteBuffer raw(rawLength);
    uLongf length = rawLength;
    uLong packed = in.Left();
    if (uncompress2(raw.data(), &length, in.Rest().data(), &packed) != Z_OK || length != rawLength ||
        packed != in.Left()) {
        throw Malformed("a body does not inflate");
    }
    return raw;
}

ByteBuffer Deflate(Bytes raw) {
    uLongf length = compressBound(raw.size());
    ByteBuffer packed(length);
    if (compress(packed.data(), &length, raw.data(), raw.size()) != Z_OK) throw WriteFailed("a body does not deflate");
    packed.resize(length);
    return packed;
}

}  // namespace

void ReadAllowance::Charge(uint64_t bytes) {
    if (bytes > left_) throw Malformed("the nodes would take more memory than they may");
    left_ -= bytes;
}

bool InflatesWhole(StreamReader& body, uint64_t limit) {
    constexpr size_t kPiece = 64 * 1024;
    if (body.Left() < sizeof(uint32_t)) return false;
    const uint32_t rawLength = body.Take(sizeof(uint32_t)).U32();
    if (rawLength > limit || rawLength > body.Left() * kMaxInflation) return false;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    const ScopeExit end([&] { inflateEnd(&stream); });
    ByteBuffer out(kPiece);
    uint64_t inflated = 0;
    for (;;) {
        if (stream.avail_in == 0 && body.Left() > 0) {
            const ByteReader piece = body.Take(std::min<uint64_t>(kPiece, body.Left()));
            stream.next_in = const_cast<Bytef*>(piece.Rest().data());
            stream.avail_in = piece.Left();
        }
        stream.next_out = out.data();
        stream.avail_out = out.size();
        const int result = inflate(&stream, Z_NO_FLUSH);
        inflated += out.size() - stream.avail_out;
        if (inflated > rawLength) return false;
        if (result == Z_STREAM_END) return inflated == rawLength && stream.avail_in == 0 && body.Left() == 0;
        if (result != Z_OK && (result != Z_BUF_ERROR || (stream.avail_in == 0 && body.Left() == 0))) return false;
    }
}

CKXPAttr CKXPAttr::Read(StreamReader& in, ReadScope scope) {
    ByteReader head = in.Take(kHeadSize);
    const uint8_t tag = head.U8();
    const uint32_t length = head.U32();
    // Stored plainly, data take no more memory than they take in the file.
    if (scope.inflated && length > 0) scope.memory.Charge(length + kHeapBlock);
    return {tag, in.TakeBuffer(length)};
}

void CKXPAttr::Write(StreamWriter& out) const {
    out.Put(tag);
    out.Put<uint32_t>(data.size());
    out.Append(data);
}

void CKXPObj::Read(StreamReader& in, ReadScope scope) {
    ReadBody(in, ReadHeader(in), scope);
}

KXPNodeHeader CKXPObj::ReadHeader(StreamReader& in, std::span<uint8_t> inset) {
    ByteReader bytes = in.Take(KXPNodeHeader::kSize + inset.size());
    KXPNodeHeader head;
    type_ = static_cast<KXPObjType>(bytes.U8());
    id_ = bytes.U32();
    flags_ = bytes.U8();
    head.attrCount = bytes.U8();
    head.childCount = bytes.U32();
    std::ranges::copy(bytes.Take(inset.size()), inset.begin());
    head.bodySize = bytes.U32();
    return head;
}

void CKXPObj::ReadBody(StreamReader& in, const KXPNodeHeader& head, ReadScope scope) {
    if (++scope.depth > kMaxDepth) throw Malformed("nodes are nested too deeply");
    if (!IsCompressed(flags_)) return ReadContents(in, head, scope, true);

    // Each further level would multiply what a few stored bytes can inflate to.
    if (scope.inflated) throw Malformed("a compressed body lies inside another");
    scope.inflated = true;
    ByteBuffer raw = Inflate(in.TakeBuffer(head.bodySize), scope.memory);
    CKXStreamMemFix memory(raw);
    StreamReader inner(memory, raw);
    ReadContents(inner, head, scope, false);
}

void CKXPObj::ReadContents(StreamReader& in, const KXPNodeHeader& head, ReadScope scope, bool skipUnknown) {
    if (head.attrCount * CKXPAttr::kHeadSize + uint64_t{head.childCount} * KXPNodeHeader::kSize > in.Left()) {
        throw Malformed("a node claims more than its data holds");
    }
    if (head.attrCount > 0) scope.memory.Charge(head.attrCount * sizeof(CKXPAttr) + kHeapBlock);
    attrs_.reserve(head.attrCount);
    for (int i = 0; i < head.attrCount; ++i) {
        attrs_.push_back(CKXPAttr::Read(in, scope));
    }
    ReadChildren(in, head.childCount, scope, skipUnknown);
}

void CKXPObj::ReadChildren(StreamReader& in, uint32_t count, ReadScope scope, bool skipUnknown) {
    scope.memory.Charge(count * sizeof(std::unique_ptr<CKXPObj>) + kHeapBlock);
    children_.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        ReadChild(in, scope, skipUnknown);
    }
}

void CKXPObj::ReadChild(StreamReader& in, ReadScope scope, bool skipUnknown) {
    const uint8_t type = in.Peek(1).U8();
    scope.memory.ChargeNode(sizeof(CKXPObj));
    auto child = CreateNode(type, scope);
    if (skipUnknown && type >= KXPObjFactory.size()) {
        in.Skip(child->ReadHeader(in).bodySize);
    } else {
        child->Read(in, scope);
        AddChild(std::move(child));
    }
}

void CKXPObj::Write(StreamWriter& out, uint8_t flags) const {
    WriteRecord(out, flags, {});
}

void CKXPObj::WriteRecord(StreamWriter& out, uint8_t flags, Bytes inset) const {
    if (!(flags & KXP_FLAG_INNER)) flags = flags_;
    WriteHeader(out, flags);
    out.Append(inset);
    WriteBody(out, flags);
}

void CKXPObj::WriteHeader(StreamWriter& out, uint8_t flags) const {
    out.Put(type_);
    out.Put(id_);
    out.Put(flags);
    out.Put<uint8_t>(attrs_.size());
    out.Put<uint32_t>(children_.size());
}

void CKXPObj::WriteBody(StreamWriter& out, uint8_t flags) const {
    // The tree is in the memory of a 32-bit process, and takes more room there than here.
    const auto size = static_cast<uint32_t>(GetBodySize());
    if (!IsCompressed(flags)) {
        out.Put(size);
        return WriteContents(out, flags);
    }

    ByteBuffer raw;
    raw.reserve(size);
    StreamWriter inner(raw);
    WriteContents(inner, KXP_FLAG_INNER);
    if (raw.size() != size) throw WriteFailed("a body is not the size that it claims");
    const ByteBuffer packed = Deflate(raw);
    out.Put<uint32_t>(sizeof size + packed.size());
    out.Put(size);
    out.Append(packed);
}

void CKXPObj::WriteContents(StreamWriter& out, uint8_t flags) const {
    for (const CKXPAttr& attr : attrs_) {
        attr.Write(out);
    }
    for (const auto& child : children_) {
        child->Write(out, flags);
    }
}
