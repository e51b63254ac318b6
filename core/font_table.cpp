#include "core/font_table.h"

FontTable::FontTable(std::span<const RipFontEntry> entries) {
    for (const RipFontEntry& entry : entries) {
        if (CKXFont font; entry.data && entry.size > 0 && font.Load(BytesAt(entry.data, entry.size))) {
            fonts_.try_emplace(entry.id, std::move(font));
        }
    }
}

const CKXFont* FontTable::Find(int id) const {
    const auto found = fonts_.find(id);
    return found == fonts_.end() ? nullptr : &found->second;
}
