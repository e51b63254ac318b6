#include "docwriter/truetype/directory.h"

#include <algorithm>

namespace {

constexpr size_t kTableRecordSize = 16;

// Far more than any real collection has. Faces can share their tables, so the data's size does not bound the work.
constexpr uint32_t kMaxFaces = 1024;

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

Bytes KXTtfFace::Table(uint32_t tag) const {
    for (size_t i = 0; i < TableCount(); ++i) {
        TtfCursor record(records_, i * kTableRecordSize);
        if (record.U32() != tag) continue;
        record.U32();  // the checksum
        const Bytes rest = font_.subspan(std::min<size_t>(record.U32(), font_.size()));
        return rest.first(std::min<size_t>(record.U32(), rest.size()));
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
