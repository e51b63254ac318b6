#include "docwriter/ovdf/packed_page.h"

#include <zlib.h>

PackedPage::PackedPage(const CKXPPage& page) : CKXPObj(KXP_OBJ_PAGE), bodySize_(page.GetBodySize()) {
    constexpr size_t kFraming = KXPNodeHeader::kSize + sizeof(KXPPageInfo) + sizeof(uint32_t);
    ByteBuffer room(kFraming + compressBound(bodySize_));
    CKXStreamMemFix memory(room);
    StreamWriter out(memory);
    page.Write(out);
    out.Flush();
    record_.assign(room.begin(), room.begin() + memory.GetPosition());
}
