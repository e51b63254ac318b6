#include "companions/printdriver/faces.h"

#include <algorithm>
#include <iterator>

#include "companions/printdriver/dc_state.h"
#include "core/utf16.h"
#include "platform/win/bindings.h"
#include "platform/win/text.h"

namespace {

// Tags as GetFontData takes them, with the first letter in the low byte.
constexpr DWORD kCollectionTag = 0x66637474;  // ttcf
constexpr DWORD kHeadTag = 0x64616568;        // head
constexpr DWORD kStyleOffset = 45;            // the low byte of macStyle in that table
constexpr BYTE kStyleBold = 1;
constexpr BYTE kStyleItalic = 2;

constexpr int kUsualEm = 2048;
constexpr WORD kNoGlyph = 0xFFFF;
constexpr wchar_t kSymbolPage = 0xF000;  // where most symbol fonts keep their 256 characters
constexpr UINT kMacRoman = 10000;
constexpr wchar_t kVerticalMark = L'@';

// The names follow the record, which holds their offsets in place of pointers.
std::wstring NameAt(const ByteBuffer& metrics, PSTR offset) {
    ByteReader in(metrics);
    in.Take(reinterpret_cast<uintptr_t>(offset));
    std::wstring name = in.GetMany<std::wstring>(in.Left() / sizeof(wchar_t)).c_str();
    return name.starts_with(kVerticalMark) ? name.substr(1) : name;
}

std::vector<WORD> GlyphsOf(HDC dc, const std::wstring& text) {
    std::vector<WORD> glyphs(text.size(), kNoGlyph);
    GetGlyphIndicesW(dc, text.data(), text.size(), glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    return glyphs;
}

const UniscribeLibrary& Uniscribe() {
    static const UniscribeLibrary library(InSystemFolder(L"usp10.dll"));
    return library;
}

// GDI gives no glyph for either half of a pair, so only shaping tells whether the face has the character: it gives
// the face's own glyph, or the face's glyph for what it lacks.
bool HasPair(HDC dc, const wchar_t* pair) {
    const UniscribeLibrary& uniscribe = Uniscribe();
    SCRIPT_ITEM items[3];  // with room for the item that ends the list
    int itemCount = 0;
    if (!uniscribe || uniscribe.ScriptItemize(pair, 2, std::size(items), nullptr, nullptr, items, &itemCount) != S_OK ||
        itemCount != 1) {
        return false;
    }
    SCRIPT_CACHE cache = nullptr;
    WORD glyphs[2], clusters[2];
    SCRIPT_VISATTR attributes[2];
    int glyphCount = 0;
    SCRIPT_FONTPROPERTIES properties{};
    properties.cBytes = sizeof properties;
    const bool shaped = uniscribe.ScriptShape(dc, &cache, pair, 2, std::size(glyphs), &items[0].a, glyphs, clusters,
                                              attributes, &glyphCount) == S_OK &&
                        uniscribe.ScriptGetFontProperties(dc, &cache, &properties) == S_OK;
    uniscribe.ScriptFreeCache(&cache);
    return shaped && glyphCount == 1 && glyphs[0] != 0 && glyphs[0] != properties.wgDefault;
}

}  // namespace

Face::Face(const LOGFONTW& wanted, const WriterSession& writer, Files& files) : dc_(CreateCompatibleDC(nullptr)) {
    LOGFONTW font{.lfHeight = -kUsualEm,
                  .lfWeight = wanted.lfWeight,
                  .lfItalic = wanted.lfItalic,
                  .lfCharSet = wanted.lfCharSet,
                  .lfOutPrecision = OUT_TT_ONLY_PRECIS,
                  .lfPitchAndFamily = wanted.lfPitchAndFamily};
    WcsCopy(font.lfFaceName, UpToNul(wanted.lfFaceName, LF_FACESIZE));
    if (!Select(font)) {
        // A font of bitmaps, which has nothing to print with.
        WcsCopy(font.lfFaceName, font.lfPitchAndFamily & FIXED_PITCH ? L"Courier New" : L"Arial");
        font.lfCharSet = DEFAULT_CHARSET;
        if (!Select(font)) throw std::runtime_error("no outline font is installed");
    }
    font.lfHeight = -static_cast<LONG>(metrics_.otmEMSquare);
    if (font.lfHeight != -kUsualEm) Select(font);
    SetTextAlign(dc_.get(), TA_BASELINE);
    SetBkMode(dc_.get(), TRANSPARENT);
    SetPolyFillMode(dc_.get(), WINDING);

    BYTE style = 0;
    GetFontData(dc_.get(), kHeadTag, kStyleOffset, &style, sizeof style);
    styled_ = style & (kStyleBold | kStyleItalic);
    if (font.lfWeight >= FW_SEMIBOLD && !(style & kStyleBold)) textFlags_ |= KXP_TEXT_BOLD;
    if (font.lfItalic && !(style & kStyleItalic)) textFlags_ |= KXP_TEXT_ITALIC;
    if (font.lfFaceName[0] == kVerticalMark) textFlags_ |= KXP_TEXT_VERTICAL;

    // Windows' own fonts state their average over English prose; their stand-ins mostly state a far wider one.
    const bool isStandIn = !EqualsNoCase(family_, UpToNul(wanted.lfFaceName, LF_FACESIZE));
    averageWidth_ = std::max(1.0, isStandIn ? AverageWidthInProse() : metrics_.otmTextMetrics.tmAveCharWidth);

    LoadFile(files);
    file_.embed = writer->Lib_CheckEmbed(family_.c_str());
}

bool Face::Select(const LOGFONTW& font) {
    UniqueFont created(CreateFontIndirectW(&font));
    SelectObject(dc_.get(), created.get());
    font_ = std::move(created);
    ByteBuffer bytes(GetOutlineTextMetricsW(dc_.get(), 0, nullptr));
    if (bytes.size() < sizeof metrics_) return false;
    GetOutlineTextMetricsW(dc_.get(), bytes.size(), reinterpret_cast<OUTLINETEXTMETRICW*>(bytes.data()));
    std::memcpy(&metrics_, bytes.data(), sizeof metrics_);
    family_ = NameAt(bytes, metrics_.otmpFamilyName);
    fullName_ = NameAt(bytes, metrics_.otmpFaceName);
    uniqueName_ = NameAt(bytes, metrics_.otmpFullName);
    return metrics_.otmEMSquare > 0;
}

void Face::LoadFile(Files& files) {
    ByteBuffer& bytes = files[uniqueName_];
    for (const DWORD part : {kCollectionTag, DWORD{0}}) {
        const DWORD size = bytes.empty() ? GetFontData(dc_.get(), part, 0, nullptr, 0) : GDI_ERROR;
        if (size == GDI_ERROR) continue;
        bytes.resize(size);
        GetFontData(dc_.get(), part, 0, bytes.data(), size);
    }
    file_.data = bytes.data();
    file_.size = bytes.size();
}

// A bold or italic face goes by its full name and without a flag, which would make readers embolden or slant it again.
KXFontInfo Face::Info() const {
    return {.name1 = (styled_ ? fullName_ : family_).c_str(),
            .name2 = uniqueName_.c_str(),
            .metricLow = static_cast<uint16_t>(metrics_.otmTextMetrics.tmDescent),
            .ascent = static_cast<uint16_t>(metrics_.otmTextMetrics.tmAscent),
            .emSize = static_cast<uint16_t>(metrics_.otmEMSquare),
            .flags = textFlags_ & KXP_TEXT_VERTICAL ? KXFONT_VERTICAL : uint16_t{0}};
}

std::wstring Face::WithOwnSymbols(std::wstring text) const {
    if (metrics_.otmTextMetrics.tmCharSet != SYMBOL_CHARSET) return text;
    for (wchar_t& unit : text) {
        if (unit >= 0x80 && unit <= 0xFF) unit |= kSymbolPage;
    }
    const auto glyphs = GlyphsOf(dc_.get(), text);
    for (size_t i = 0; i < text.size(); ++i) {
        if (glyphs[i] != kNoGlyph || (text[i] & ~0xFF) != kSymbolPage) continue;
        // A symbol font without that page names each byte by the Macintosh character of the same code.
        const std::wstring own = AnsiToWide(std::string(1, static_cast<char>(text[i])), kMacRoman);
        if (own.size() == 1) text[i] = own[0];
    }
    return text;
}

std::wstring Face::CharactersOf(const std::wstring& text, bool glyphIndices) {
    std::wstring characters = text;
    if (glyphIndices) {
        if (characters_.empty()) MapGlyphs();
        for (wchar_t& unit : characters) {
            const auto found = characters_.find(unit);
            unit = found == characters_.end() ? 0 : found->second;
        }
    } else {
        const auto glyphs = GlyphsOf(dc_.get(), text);
        for (size_t i = 0; i < text.size(); ++i) {
            const size_t units = i + 1 < text.size() && JoinedPair(text[i], text[i + 1]) ? 2 : 1;
            const bool has = units == 2 ? HasPair(dc_.get(), text.data() + i)
                                        : glyphs[i] != kNoGlyph && text[i] >= L' ' && !IsSurrogate(text[i]);
            if (!has) characters.replace(i, units, units, L'\0');
            i += units - 1;
        }
    }
    if (metrics_.otmTextMetrics.tmCharSet == SYMBOL_CHARSET) {
        for (wchar_t& character : characters) {
            const wchar_t own = character | kSymbolPage;
            if (character > L' ' && character <= 0xFF && GlyphsOf(dc_.get(), {own}) == GlyphsOf(dc_.get(), {character}))
                character = own;
        }
    }
    return characters;
}

void Face::MapGlyphs() {
    std::wstring all;
    for (wchar_t character = L' '; character < 0xFFFE; ++character) {
        if (!IsSurrogate(character)) all += character;
    }
    const auto glyphs = GlyphsOf(dc_.get(), all);
    for (size_t i = 0; i < all.size(); ++i) {
        if (glyphs[i] != kNoGlyph && glyphs[i] != 0) characters_.emplace(glyphs[i], all[i]);
    }
}

double Face::AverageWidthInProse() const {
    // Of a thousand characters, as TrueType defines it.
    constexpr int kSpaces = 166;
    constexpr int kLetters[] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3,  6, 35, 20,
                                56, 56, 17, 4,  49,  56, 71, 31, 10, 18, 3, 18, 2};
    int sum = kSpaces * AdvanceOf(L' ', false);
    for (size_t i = 0; i < std::size(kLetters); ++i) {
        sum += kLetters[i] * AdvanceOf(L'a' + i, false);
    }
    return sum / 1000.0;
}

int Face::AdvanceOf(wchar_t unit, bool glyphIndex) const {
    INT advance = 0;
    glyphIndex ? GetCharWidthI(dc_.get(), unit, 1, nullptr, &advance)
               : GetCharWidth32W(dc_.get(), unit, unit, &advance);
    return advance;
}

int Face::ShapedWidthOf(std::wstring_view text, UINT options) const {
    const ScopedSetting<UINT> alignment(SetTextAlign, dc_.get(), TA_BASELINE | TA_UPDATECP);
    MoveToEx(dc_.get(), 0, 0, nullptr);
    ExtTextOutW(dc_.get(), 0, 0, options, nullptr, text.data(), text.size(), nullptr);
    POINT pen{};
    GetCurrentPositionEx(dc_.get(), &pen);
    return pen.x;
}

Outline Face::OutlineOf(std::wstring_view text, UINT options, const std::vector<INT>& advances) const {
    const auto drawn = [&](std::wstring_view part, int x, const INT* steps) {
        return OutlineDrawnBy(dc_.get(),
                              [&] { ExtTextOutW(dc_.get(), x, 0, options, nullptr, part.data(), part.size(), steps); });
    };
    if (!(textFlags_ & KXP_TEXT_VERTICAL)) return drawn(text, 0, advances.empty() ? nullptr : advances.data());

    // The path of a vertical face may leave a turned glyph about its origin, before its pen, while the glyph's metrics
    // and its pictures put it after the pen. Each glyph goes where its metrics say.
    constexpr MAT2 kIdentity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    const bool glyphIndices = options & ETO_GLYPH_INDEX;
    const UINT kind = GGO_METRICS | (glyphIndices ? GGO_GLYPH_INDEX : 0);
    Outline outline;
    int x = 0;
    for (size_t i = 0; i < text.size(); x += advances.empty() ? AdvanceOf(text[i], glyphIndices) : advances[i], ++i) {
        Outline glyph = drawn(text.substr(i, 1), x, nullptr);
        GLYPHMETRICS metrics;
        const RECT ink = InkBoundsOf(glyph);
        if (!IsRectEmpty(&ink) &&
            GetGlyphOutlineW(dc_.get(), text[i], kind, &metrics, 0, nullptr, &kIdentity) != GDI_ERROR) {
            const Point shift = PointAt(x + metrics.gmptGlyphOrigin.x - ink.left, -metrics.gmptGlyphOrigin.y - ink.top);
            glyph = Transformed(std::move(glyph), Matrix::Shift(shift));
        }
        outline.winding = glyph.winding;
        std::ranges::move(glyph.figures, std::back_inserter(outline.figures));
    }
    return outline;
}

Face& FaceCache::For(const LOGFONTW& font) {
    const Key key{UpToNul(font.lfFaceName, LF_FACESIZE), font.lfWeight, font.lfItalic, font.lfCharSet,
                  font.lfPitchAndFamily};
    return faces_.try_emplace(key, font, writer_, files_).first->second;
}
