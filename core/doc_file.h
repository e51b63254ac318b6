// A whole OVDF document: the file header with its information entries, and the tree.
#pragma once

#include <string>

#include "core/tree.h"

constexpr std::array<uint8_t, 4> KXP_MAGIC = {'O', 'V', 'D', 0};
constexpr uint32_t KXP_VERSION = 0x00010001;

struct KXPInfoEntry {
    static constexpr size_t kNameSize = 16;  // with the terminator

    std::string name;
    ByteBuffer data;
};

struct KXPFileHeader {
    uint32_t version = KXP_VERSION;
    std::vector<KXPInfoEntry> entries;
};

class CKXPDocFile {
public:
    CKXPDoc& GetDoc() { return *root_; }
    const CKXPDoc& GetDoc() const { return *root_; }
    void Reset();

    // ---- Writing

    // Starts a document with a header, an image list and a font list.
    void InitNew();
    // False for a name of more than 15 characters or data of more than 65,535 bytes.
    bool SetInfo(std::string_view name, Bytes data);
    // Writes from the start of the stream. False when anything could not be written; throws std::bad_alloc when
    // memory runs short.
    bool Save(CKXStream& stream) const;

    // ---- Reading

    // Reads all but the pages' bodies, for which the stream must stay open. False, with the object as it was, for a
    // damaged structure and when the object holds a document already.
    bool Load(CKXStream& stream);
    // The page with its body in memory; null when there is no such page or its body is damaged.
    CKXPPage* LoadPage(int n);

    const KXPInfoEntry* FindInfo(std::string_view name) const;
    uint32_t GetVersion() const { return header_ ? header_->version : 0; }

private:
    void CreateLists();

    std::unique_ptr<CKXPDoc> root_ = std::make_unique<CKXPDoc>();
    std::optional<KXPFileHeader> header_;
    CKXStream* stream_ = nullptr;
};
