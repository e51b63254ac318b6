// A document's font: its names, metrics and the outlines of the characters in use. Its stored form, KXFontData,
// is the DATA attribute of a font node.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string_view>

#include "core/bytes.h"

struct KXFontDesc {
    uint16_t flags;
    uint16_t emSize;       // 0: the font has no descriptor
    uint16_t italicAngle;  // tenths of a degree
    uint16_t extra;
    wchar_t name1[64];   // the face name for GDI
    wchar_t name2[128];  // the font's key
};
static_assert(sizeof(KXFontDesc) == 392);

struct KXFontMetric {
    uint16_t low;     // only carried
    uint16_t ascent;  // in the units of emSize
};

// A point of a TrueType outline, in font units with y upwards: two 15-bit signed values, each under a flag.
struct KXGlyphPoint {
    static constexpr uint16_t kFlag = 0x8000;

    static constexpr KXGlyphPoint Make(int x, int y, bool control, bool endsContour) {
        return {static_cast<uint16_t>((x & ~kFlag) | (control ? kFlag : 0)),
                static_cast<uint16_t>((y & ~kFlag) | (endsContour ? kFlag : 0))};
    }

    constexpr int X() const { return static_cast<int16_t>(xWord << 1) >> 1; }
    constexpr int Y() const { return static_cast<int16_t>(yWord << 1) >> 1; }
    constexpr bool IsControl() const { return xWord & kFlag; }
    constexpr bool EndsContour() const { return yWord & kFlag; }
    bool operator==(const KXGlyphPoint&) const = default;

    uint16_t xWord;
    uint16_t yWord;
};
static_assert(sizeof(KXGlyphPoint) == 4);

using KXTtfOutline = std::vector<KXGlyphPoint>;

class CKXFont {
public:
    struct Glyph {
        uint8_t flag;  // whether the driver had marked the glyph in its set
        KXTtfOutline points;
    };

    // Drops all but the names.
    void Free();

    void SetDescriptor(const KXFontDesc& descriptor);
    // Null while emSize is 0.
    const KXFontDesc* GetDescriptor() const { return descriptor_.emSize ? &descriptor_ : nullptr; }
    std::wstring_view GetKey() const { return descriptor_.name2; }

    void SetMetric(bool vertical, KXFontMetric metric) { metrics_[vertical] = metric; }
    KXFontMetric GetMetric(bool vertical) const { return metrics_[vertical]; }

    // "Vertical" is for the glyphs taken from the font's vertical forms.
    const Glyph* FindGlyph(uint16_t charCode, bool vertical) const;
    // False when the font has that glyph already, or when the stored form has no room for it.
    bool AddGlyph(uint16_t charCode, bool vertical, uint8_t flag, KXTtfOutline points);
    size_t GetGlyphCount() const { return glyphs_.size(); }

    uint32_t GetDataSize() const;
    ByteBuffer Save() const;
    // False, with the font as it was, for damaged data. Names that are too long are cut.
    bool Load(Bytes data);
    // The key of stored data, as Load would give it, from the head alone. Nothing when the head is damaged.
    static std::optional<std::wstring> KeyOf(Bytes data);

private:
    static constexpr uint32_t kVersion = 0x00010000;

    void Read(ByteReader in);

    uint32_t version_ = kVersion;
    KXFontDesc descriptor_{};
    std::array<KXFontMetric, 2> metrics_{};
    std::map<uint32_t, Glyph> glyphs_;  // by their stored key without the flag byte
};
