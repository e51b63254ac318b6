#include "core/font.h"

#include <string>

#include "platform/win/text.h"

namespace {

// A glyph's key: the character in bits 0 to 15, then the flag byte, then the vertical byte.
constexpr int kFlagShift = 16;
constexpr int kVerticalShift = 24;
constexpr uint32_t kFlagMask = 0xFFu << kFlagShift;

constexpr uint32_t kFixedSize = 24;

struct TableEntry {
    uint32_t key;
    uint32_t offset;
};

uint32_t GlyphKey(uint16_t charCode, bool vertical) {
    return charCode | uint32_t{vertical} << kVerticalShift;
}

uint32_t BlockSize(const CKXFont::Glyph& glyph) {
    return sizeof(uint16_t) + glyph.points.size() * sizeof(KXGlyphPoint);
}

void WriteName(ByteWriter& out, std::wstring_view name) {
    out.U8(name.size());
    out.PutMany(name.data(), name.size());
}

void ReadName(ByteReader& in, std::span<wchar_t> name) {
    WcsCopy(name, in.GetMany<std::wstring>(in.U8()));
}

}  // namespace

void CKXFont::Free() {
    glyphs_.clear();
    metrics_ = {};
    descriptor_.flags = descriptor_.emSize = descriptor_.italicAngle = descriptor_.extra = 0;
}

void CKXFont::SetDescriptor(const KXFontDesc& descriptor) {
    descriptor_ = descriptor;
    std::span(descriptor_.name1).back() = L'\0';
    std::span(descriptor_.name2).back() = L'\0';
}

const CKXFont::Glyph* CKXFont::FindGlyph(uint16_t charCode, bool vertical) const {
    const auto found = glyphs_.find(GlyphKey(charCode, vertical));
    return found == glyphs_.end() ? nullptr : &found->second;
}

bool CKXFont::AddGlyph(uint16_t charCode, bool vertical, uint8_t flag, KXTtfOutline points) {
    if (glyphs_.size() >= UINT16_MAX || points.size() > UINT16_MAX) return false;
    return glyphs_.try_emplace(GlyphKey(charCode, vertical), flag, std::move(points)).second;
}

uint32_t CKXFont::GetDataSize() const {
    uint32_t size = kFixedSize + (wcslen(descriptor_.name1) + wcslen(descriptor_.name2)) * sizeof(wchar_t);
    for (const auto& [key, glyph] : glyphs_) {
        size += sizeof(TableEntry) + BlockSize(glyph);
    }
    return size;
}

ByteBuffer CKXFont::Save() const {
    ByteWriter out(GetDataSize());
    out.U32(version_);
    out.U16(descriptor_.flags);
    out.U16(descriptor_.emSize);
    out.U16(descriptor_.italicAngle);
    out.U16(descriptor_.extra);
    out.U16(glyphs_.size());
    WriteName(out, descriptor_.name1);
    WriteName(out, descriptor_.name2);
    out.Put(metrics_);

    uint32_t offset = out.Size() + glyphs_.size() * sizeof(TableEntry);
    for (const auto& [key, glyph] : glyphs_) {
        out.Put(TableEntry{key | glyph.flag << kFlagShift, offset});
        offset += BlockSize(glyph);
    }
    for (const auto& [key, glyph] : glyphs_) {
        out.U16(glyph.points.size());
        out.PutMany(glyph.points.data(), glyph.points.size());
    }
    return out.Finish();
}

bool CKXFont::Load(Bytes data) {
    CKXFont loaded;
    try {
        loaded.Read(ByteReader(data));
    } catch (const Malformed&) {
        return false;
    }
    *this = std::move(loaded);
    return true;
}

std::optional<std::wstring> CKXFont::KeyOf(Bytes data) {
    try {
        ByteReader in(data);
        in.Take(sizeof version_ + 5 * sizeof(uint16_t));  // up to the glyph count
        KXFontDesc descriptor{};
        ReadName(in, descriptor.name1);
        ReadName(in, descriptor.name2);
        return std::wstring(UpToNul(descriptor.name2, std::size(descriptor.name2)));
    } catch (const Malformed&) {
        return std::nullopt;
    }
}

void CKXFont::Read(ByteReader in) {
    version_ = in.U32();
    descriptor_.flags = in.U16();
    descriptor_.emSize = in.U16();
    descriptor_.italicAngle = in.U16();
    descriptor_.extra = in.U16();
    const uint16_t count = in.U16();
    ReadName(in, descriptor_.name1);
    ReadName(in, descriptor_.name2);
    metrics_ = in.Get<decltype(metrics_)>();

    // The blocks follow the table in its order, so their offsets are not needed.
    for (const TableEntry& entry : in.GetMany<std::vector<TableEntry>>(count)) {
        const auto flag = static_cast<uint8_t>(entry.key >> kFlagShift);
        glyphs_.try_emplace(entry.key & ~kFlagMask, flag, in.GetMany<KXTtfOutline>(in.U16()));
    }
}
