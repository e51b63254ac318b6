// Reading the heads of a document's pages, which follow one another to the end of the file, past damage.
//
// Each head says where the next one begins. When the bytes there are no page's head, either they are damaged or the
// size of a page before them is: inflating the bodies of the pages read since the last damage tells which. The damaged
// page is kept, unreadable, those that were read after it are dropped, and the next pages are sought byte by byte,
// each place being taken only when a whole page lies there, one whose body inflates to exactly what it claims. Garbage
// passes that test once in billions, and so never becomes a page.
#include <zlib.h>

#include <algorithm>

#include "core/tree.h"

namespace {

// A page's head, the length field of its compressed body, and the two bytes of zlib's header.
constexpr size_t kPageStartSize = CKXPPage::kHeadSize + sizeof(uint32_t) + 2;
constexpr size_t kSearchPiece = 64 * 1024;
constexpr uint64_t kNowhere = UINT64_MAX;

struct PageStart {
    bool isPage = false;
    bool isCompressed = false;
    uint32_t bodySize = 0;
    bool beginsStream = false;  // the bytes reach into the body, which begins as zlib's streams do
};

// From at least a head's bytes.
PageStart ReadPageStart(Bytes bytes) {
    ByteReader in(bytes);
    PageStart start;
    start.isPage = in.U8() == KXP_OBJ_PAGE;
    in.Take(sizeof(uint32_t));
    start.isCompressed = IsCompressed(in.U8());
    in.Take(CKXPPage::kHeadSize - 10);
    start.bodySize = in.U32();
    if (in.Left() < sizeof(uint32_t) + 2) return start;
    in.Take(sizeof(uint32_t));
    const uint8_t method = in.U8();
    const uint8_t flags = in.U8();
    start.beginsStream =
        (method & 0x0F) == Z_DEFLATED && method >> 4 <= 7 && (method << 8 | flags) % 31 == 0 && !(flags & 0x20);
    return start;
}

// Whether a page's head can begin there. Its body may lie beyond the file.
bool IsInPlace(const PageStart& start, size_t bytesSeen) {
    const bool reachesStream = bytesSeen >= kPageStartSize && start.bodySize >= sizeof(uint32_t) + 2;
    return start.isPage && (!start.isCompressed || !reachesStream || start.beginsStream);
}

bool IsWholePage(CKXStream& stream, uint64_t at, Bytes bytes, uint64_t left) {
    const PageStart start = ReadPageStart(bytes);
    if (!start.isPage || !start.isCompressed || !start.beginsStream || start.bodySize > left - CKXPPage::kHeadSize) {
        return false;
    }
    StreamReader body(stream, at + CKXPPage::kHeadSize, start.bodySize);
    return InflatesWhole(body, kMaxReadMemory);
}

bool HoldsWholeBody(CKXStream& stream, const CKXPPage& page) {
    StreamReader body(stream, page.BodyStart(), page.StoredBodySize());
    return InflatesWhole(body, kMaxReadMemory);
}

// Moves to the next place from there on where a whole page lies. False when there is none.
bool FindPage(StreamReader& in, uint64_t from) {
    in.MoveTo(from);
    while (in.Left() >= kPageStartSize) {
        const Bytes piece = in.Peek(std::min<uint64_t>(kSearchPiece, in.Left())).Rest();
        const size_t places = piece.size() - kPageStartSize + 1;
        for (auto type = piece.begin();
             (type = std::find(type, piece.begin() + places, KXP_OBJ_PAGE)) != piece.begin() + places; ++type) {
            const size_t offset = type - piece.begin();
            if (IsWholePage(in.Stream(), in.Position() + offset, piece.subspan(offset, kPageStartSize),
                            in.Left() - offset)) {
                in.Skip(offset);
                return true;
            }
        }
        in.Skip(places);
    }
    return false;
}

}  // namespace

// The lists come first, and a damaged one fails the whole document. Everything after them is pages.
void CKXPDoc::ReadChildren(StreamReader& in, uint32_t count, ReadScope scope, bool skipUnknown) {
    for (; count > 0 && !GetFontList() && in.Peek(1).U8() != KXP_OBJ_PAGE; --count) {
        ReadChild(in, scope, skipUnknown);
    }
    ReadPages(in, count, scope);
}

// A file that was cut off keeps the pages before the cut, and the one that it cuts when that one's head is whole. One
// that ends before its first page is no document.
void CKXPDoc::ReadPages(StreamReader& in, uint32_t count, ReadScope scope) {
    if (count > 0 && in.Left() < CKXPPage::kHeadSize) throw Malformed("the file ends before its first page");
    // The pages from this one on were taken for their heads alone: nothing has inflated their bodies.
    size_t firstUnproven = pages_.size();
    uint64_t provenAt = kNowhere;
    const auto addPage = [&]() -> CKXPPage& {
        scope.memory.ChargeNode(sizeof(CKXPPage));
        --count;
        auto& page = AddNewChild<CKXPPage>();
        page.ReadHead(in);
        return page;
    };
    while (count > 0) {
        const uint64_t at = in.Position();
        const Bytes bytes = in.Peek(std::min<uint64_t>(kPageStartSize, in.Left())).Rest();
        const bool isWhole = bytes.size() >= CKXPPage::kHeadSize;
        const PageStart start = isWhole ? ReadPageStart(bytes) : PageStart{};
        const bool inPlace = isWhole && IsInPlace(start, bytes.size());
        if (inPlace && start.bodySize <= in.Left() - CKXPPage::kHeadSize) {
            in.Skip(addPage().StoredBodySize());
            if (at == provenAt) firstUnproven = pages_.size();
            continue;
        }
        // A page before may end elsewhere than its head says, and those after it were then read where no page is.
        // One stored plainly cannot be inflated, and is taken for the damaged one: the writer never stores a page so.
        size_t broken = firstUnproven;
        while (broken < pages_.size() && HoldsWholeBody(in.Stream(), *pages_[broken])) {
            ++broken;
        }
        uint64_t searchFrom;
        if (broken < pages_.size()) {
            while (pages_.size() > broken + 1) {
                RemoveChild(GetChildCount() - 1);
                ++count;
            }
            pages_[broken]->SetUnreadable();
            searchFrom = pages_[broken]->BodyStart();
        } else if (!isWhole) {
            return;
        } else {
            // A damaged head, or a body that runs past the end of the file, which may be cut off there.
            CKXPPage& page = addPage();
            page.SetUnreadable();
            searchFrom = inPlace ? page.BodyStart() : at + 1;
        }
        if (!FindPage(in, searchFrom)) return;
        provenAt = in.Position();
    }
}
