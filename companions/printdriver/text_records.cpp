#include "companions/printdriver/text_records.h"

#include "platform/win/text.h"

namespace {

// The options that only records have.
constexpr DWORD kNoBox = 0x100;
constexpr DWORD kSmallCharacters = 0x200;

UINT CodePageOf(HDC dc) {
    CHARSETINFO info;
    const auto charset = reinterpret_cast<DWORD*>(static_cast<uintptr_t>(GetTextCharset(dc)));
    return TranslateCharsetInfo(charset, &info, TCI_SRCCHARSET) ? info.ciACP : CP_ACP;
}

// None when the record lacks some: the text is still worth printing.
std::vector<Point> ReadAdvances(ByteReader in, size_t count, DWORD options) {
    std::vector<Point> advances;
    if (in.Left() / sizeof(int32_t) / (options & ETO_PDY ? 2 : 1) < count) return advances;
    for (size_t i = 0; i < count; ++i) {
        const double along = in.I32();
        advances.push_back({along, options & ETO_PDY ? -1.0 * in.I32() : 0});
    }
    return advances;
}

// Narrow text has an advance for each byte.
std::vector<Point> JoinDoubleBytes(const std::vector<Point>& advances, const std::string& bytes, UINT codePage) {
    std::vector<Point> joined;
    for (size_t i = 0; i < advances.size(); ++i) {
        joined.push_back(advances[i]);
        if (IsDBCSLeadByteEx(codePage, bytes[i]) && ++i < advances.size()) joined.back() = joined.back() + advances[i];
    }
    return joined;
}

TextCall ReadCall(HDC dc, const Record& record, ByteReader& in, bool compatibleMode) {
    const auto reference = in.Get<POINTL>();
    const uint32_t count = in.U32();
    const uint32_t textOffset = in.U32();
    TextCall call{compatibleMode, PointAt(reference.x, reference.y), in.U32()};
    if (!(call.options & kNoBox)) call.box = in.Get<RECT>();
    const uint32_t advancesOffset = in.U32();
    if (count == 0) return call;

    if (advancesOffset) call.advances = ReadAdvances(record.From(advancesOffset), count, call.options);
    const bool wide = record.Type() == EMR_EXTTEXTOUTW || record.Type() == EMR_POLYTEXTOUTW;
    if (wide || call.options & ETO_GLYPH_INDEX) {
        call.text = record.From(textOffset).GetMany<std::wstring>(count);
        return call;
    }
    const auto bytes = record.From(textOffset).GetMany<std::string>(count);
    call.text = AnsiToWide(bytes, CodePageOf(dc));
    call.advances = JoinDoubleBytes(call.advances, bytes, CodePageOf(dc));
    if (call.advances.size() != call.text.size()) call.advances.clear();
    return call;
}

TextCall ReadSmallCall(const Record& record) {
    ByteReader in = record.From(sizeof(EMR));
    const auto reference = in.Get<POINTL>();
    const uint32_t count = in.U32();
    const uint32_t options = in.U32();
    TextCall call{in.U32() == GM_COMPATIBLE, PointAt(reference.x, reference.y), options};
    in.Take(2, sizeof(FLOAT));
    if (!(options & kNoBox)) call.box = in.Get<RECT>();
    if (options & kSmallCharacters) {
        const Bytes lowBytes = in.Take(count);
        call.text.assign(lowBytes.begin(), lowBytes.end());
    } else {
        call.text = in.GetMany<std::wstring>(count);
    }
    return call;
}

}  // namespace

bool IsTextRecord(DWORD type) {
    return type == EMR_EXTTEXTOUTA || type == EMR_EXTTEXTOUTW || type == EMR_POLYTEXTOUTA || type == EMR_POLYTEXTOUTW ||
           type == kSmallTextOut;
}

std::vector<TextCall> ReadTextCalls(HDC dc, const Record& record) {
    if (record.Type() == kSmallTextOut) return {ReadSmallCall(record)};
    ByteReader in = record.From(offsetof(EMREXTTEXTOUTW, iGraphicsMode));
    const bool compatibleMode = in.U32() == GM_COMPATIBLE;
    in.Take(2, sizeof(FLOAT));
    const bool single = record.Type() == EMR_EXTTEXTOUTA || record.Type() == EMR_EXTTEXTOUTW;
    std::vector<TextCall> calls;
    for (uint32_t left = single ? 1 : in.U32(); left > 0; --left) {
        calls.push_back(ReadCall(dc, record, in, compatibleMode));
    }
    return calls;
}
