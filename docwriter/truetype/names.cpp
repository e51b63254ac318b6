#include "docwriter/truetype/names.h"

#include "platform/win/text.h"

namespace {

constexpr uint16_t kUniqueNameId = 3;

constexpr uint16_t kPlatformUnicode = 0;
constexpr uint16_t kPlatformMacintosh = 1;
constexpr uint16_t kPlatformIso = 2;
constexpr uint16_t kPlatformWindows = 3;

constexpr uint16_t kLastEncoding = 32;
constexpr uint16_t kWindowsUcs2 = 1;
constexpr uint16_t kWindowsUcs4 = 10;

constexpr size_t kMaxInstalledNameBytes = 511;
constexpr size_t kMaxDriverNameLength = 127;  // what a document's font has room for
constexpr size_t kMaxDriverNameBytes = 2 * kMaxDriverNameLength + 1;

struct KXTtfNameRecord {
    uint16_t platformID;
    uint16_t encodingID;
    uint16_t languageID;
    uint16_t nameID;
    uint16_t length;
    uint16_t offset;
};

// Its operations throw Malformed.
class KXTtfNameTable {
public:
    explicit KXTtfNameTable(const KXTtfFace& face) : table_(face.Table(TtfTag("name"))) {}

    size_t Count() const { return TtfWordAt(table_, 1); }

    KXTtfNameRecord Record(size_t index) const {
        TtfCursor in(table_, kHeadSize + index * sizeof(KXTtfNameRecord));
        return {in.U16(), in.U16(), in.U16(), in.U16(), in.U16(), in.U16()};
    }

    Bytes TextOf(const KXTtfNameRecord& record) const {
        return TtfCursor(table_, TtfWordAt(table_, 2) + record.offset).Take(record.length);
    }

private:
    static constexpr size_t kHeadSize = 6;  // the format, the count and where the texts begin

    Bytes table_;
};

struct EncodingCodePage {
    uint16_t encodingID;
    UINT codePage;
};

constexpr EncodingCodePage TtfWinEncodingCodePages[] = {{2, 932}, {3, 936}, {4, 950}};
constexpr EncodingCodePage TtfMacEncodingCodePages[] = {{0, CP_ACP}, {1, 10001}, {2, 10002}, {3, 10003},
                                                        {4, 10004},  {5, 10005}, {6, 10006}, {25, 10008}};

std::wstring DecodeUtf16(Bytes text) {
    std::wstring name(text.size() / sizeof(wchar_t), L'\0');
    TtfCursor in(text);
    for (wchar_t& unit : name) {
        unit = in.U16();
    }
    return name;
}

std::optional<std::wstring> DecodeMultiByte(Bytes text, uint16_t encodingID, std::span<const EncodingCodePage> known) {
    for (const EncodingCodePage& entry : known) {
        if (entry.encodingID != encodingID) continue;
        std::wstring name = AnsiToWide({reinterpret_cast<const char*>(text.data()), text.size()}, entry.codePage);
        if (!name.empty()) return name;
    }
    return std::nullopt;
}

// Nothing for an encoding that is refused.
std::optional<std::wstring> Decode(const KXTtfNameRecord& record, Bytes text) {
    switch (record.platformID) {
        case kPlatformUnicode:
        case kPlatformIso:
            return DecodeUtf16(text);
        case kPlatformMacintosh:
            return DecodeMultiByte(text, record.encodingID, TtfMacEncodingCodePages);
        case kPlatformWindows:
            if (record.encodingID == kWindowsUcs2 || record.encodingID == kWindowsUcs4) return DecodeUtf16(text);
            return DecodeMultiByte(text, record.encodingID, TtfWinEncodingCodePages);
        default:
            return L"";
    }
}

bool TtfMatchName(const KXTtfNameTable& table, std::wstring_view wanted, FontOrigin origin) {
    const bool installed = origin == FontOrigin::Installed;
    const size_t maxBytes = installed ? kMaxInstalledNameBytes : kMaxDriverNameBytes;
    for (size_t i = 0; i < table.Count(); ++i) {
        const KXTtfNameRecord record = table.Record(i);
        if (record.nameID != kUniqueNameId || record.length > maxBytes) continue;
        if (record.encodingID > kLastEncoding) {
            if (installed) return false;
            continue;
        }
        const auto name = Decode(record, table.TextOf(record));
        if (!name) return false;
        if (!installed && name->size() > kMaxDriverNameLength) continue;
        if (UpToNul(name->data(), name->size()) == wanted) return true;
    }
    return false;
}

}  // namespace

std::optional<size_t> TtfFindFace(const KXTtfDirectory& directory, std::wstring_view uniqueName, FontOrigin origin) {
    for (size_t i = 0; i < directory.faces.size(); ++i) {
        try {
            if (TtfMatchName(KXTtfNameTable(directory.faces[i]), uniqueName, origin)) return i;
        } catch (const Malformed&) {
            continue;
        }
    }
    return std::nullopt;
}

bool TtfHasWholeNames(const KXTtfFace& face) try {
    const KXTtfNameTable table(face);
    for (size_t i = 0; i < table.Count(); ++i) {
        table.TextOf(table.Record(i));
    }
    return true;
} catch (const Malformed&) {
    return false;
}
