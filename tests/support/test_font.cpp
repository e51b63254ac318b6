#include "tests/support/test_font.h"

#include "platform/win/text.h"

namespace {

constexpr DWORD kWholeCollection = 0x66637474;  // "ttcf"

ByteBuffer OutlineMetrics(HDC dc) {
    ByteBuffer metrics(GetOutlineTextMetricsW(dc, 0, nullptr));
    if (metrics.empty()) throw std::runtime_error("the font is no TrueType font");
    GetOutlineTextMetricsW(dc, metrics.size(), reinterpret_cast<OUTLINETEXTMETRICW*>(metrics.data()));
    return metrics;
}

const OUTLINETEXTMETRICW& HeadOf(const ByteBuffer& metrics) {
    return *reinterpret_cast<const OUTLINETEXTMETRICW*>(metrics.data());
}

std::wstring NameIn(const ByteBuffer& metrics, const char* offset) {
    return reinterpret_cast<const wchar_t*>(metrics.data() + reinterpret_cast<uintptr_t>(offset));
}

ByteBuffer FontData(HDC dc) {
    const DWORD table = GetFontData(dc, kWholeCollection, 0, nullptr, 0) == GDI_ERROR ? 0 : kWholeCollection;
    ByteBuffer data(GetFontData(dc, table, 0, nullptr, 0));
    GetFontData(dc, table, 0, data.data(), data.size());
    return data;
}

}  // namespace

TestFont::TestFont(const wchar_t* face) : face_(face) {
    Select(100);
    Select(HeadOf(OutlineMetrics(dc())).otmEMSquare);
    wchar_t selected[LF_FACESIZE] = {};
    GetTextFaceW(dc(), LF_FACESIZE, selected);
    if (selected != face_) throw std::runtime_error("not installed: " + WideToAnsi(face));

    const ByteBuffer metrics = OutlineMetrics(dc());
    const OUTLINETEXTMETRICW& head = HeadOf(metrics);
    uniqueName_ = NameIn(metrics, head.otmpFullName);
    info_ = {.name1 = face_.c_str(),
             .name2 = uniqueName_.c_str(),
             .ascent = static_cast<uint16_t>(head.otmTextMetrics.tmAscent),
             .emSize = static_cast<uint16_t>(head.otmEMSquare)};
    data_ = FontData(dc());
}

const TestFont& TestFont::Sans() {
    static const TestFont font(L"Liberation Sans");
    return font;
}

const TestFont& TestFont::Cjk() {
    static const TestFont font(L"WenQuanYi Micro Hei");
    return font;
}

int TestFont::Advance(wchar_t character) const {
    const auto [entry, isNew] = advances_.try_emplace(character);
    if (isNew) GetCharWidth32W(dc(), character, character, &entry->second);
    return entry->second;
}

void TestFont::Select(int height) {
    LOGFONTW description{.lfHeight = -height, .lfCharSet = DEFAULT_CHARSET};
    WcsCopy(description.lfFaceName, face_);
    UniqueFont font(CreateFontIndirectW(&description));
    SelectObject(dc(), font.get());
    font_ = std::move(font);
}
