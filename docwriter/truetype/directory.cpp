#include "docwriter/truetype/directory.h"

#include <algorithm>

namespace {

struct KXTtfTableEntry {
    uint32_t tag;
    uint32_t checksum;
    uint32_t offset;
    uint32_t length;
};

constexpr size_t kTableRecordSize = sizeof(KXTtfTableEntry);

// Far more than any real collection has. Faces can share their tables, so the data's size does not bound the work.
constexpr uint32_t kMaxFaces = 1024;

KXTtfTableEntry EntryAt(Bytes records, size_t index) {
    TtfCursor in(records, index * kTableRecordSize);
    return {in.U32(), in.U32(), in.U32(), in.U32()};
}

}  // namespace

KXTtfFace::KXTtfFace(Bytes font, uint32_t directoryOffset) : font_(font) {
    TtfCursor in(font, directoryOffset);
    in.U32();  // the version
    const uint16_t count = in.U16();
    in.Skip(3, sizeof(uint16_t));  // hints for a binary search
    records_ = in.Take(count, kTableRecordSize);
}

size_t KXTtfFace::TableCount() const {
    return records_.size() / kTableRecordSize;
}

bool KXTtfFace::HasWholeTables() const {
    for (size_t i = 0; i < TableCount(); ++i) {
        const KXTtfTableEntry entry = EntryAt(records_, i);
        if (uint64_t{entry.offset} + entry.length > font_.size()) return false;
    }
    return true;
}

Bytes KXTtfFace::Table(uint32_t tag) const {
    for (size_t i = 0; i < TableCount(); ++i) {
        const KXTtfTableEntry entry = EntryAt(records_, i);
        if (entry.tag != tag) continue;
        const Bytes rest = font_.subspan(std::min<size_t>(entry.offset, font_.size()));
        return rest.first(std::min<size_t>(entry.length, rest.size()));
    }
    return {};
}

KXTtfDirectory TtfParseDirectory(Bytes font) {
    TtfCursor in(font);
    if (in.U32() != TtfTag("ttcf")) return {false, {KXTtfFace(font, 0)}};

    in.U32();  // the version
    const uint32_t count = in.U32();
    if (count > kMaxFaces) throw Malformed("a collection claims too many faces");
    KXTtfDirectory directory{.isCollection = true};
    for (uint32_t i = 0; i < count; ++i) {
        directory.faces.emplace_back(font, in.U32());
    }
    return directory;
}
