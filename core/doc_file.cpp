#include "core/doc_file.h"

#include <new>

#include <algorithm>

#include "platform/win/scope.h"
#include "platform/win/text.h"

namespace {

using InfoName = std::array<char, KXPInfoEntry::kNameSize>;

void WriteInfo(StreamWriter& out, const KXPInfoEntry& entry) {
    InfoName name{};
    entry.name.copy(name.data(), name.size() - 1);
    out.Put(name);
    out.Put<uint16_t>(entry.data.size());
    out.Append(entry.data);
}

KXPInfoEntry ReadInfo(StreamReader& in) {
    ByteReader head = in.Take(sizeof(InfoName) + sizeof(uint16_t));
    const auto name = head.Get<InfoName>();
    return {std::string(UpToNul(name.data(), name.size() - 1)), in.TakeBuffer(head.U16())};
}

void WriteHeader(StreamWriter& out, const KXPFileHeader& header) {
    out.Put(KXP_MAGIC);
    out.Put(header.version);
    out.Put<uint32_t>(header.entries.size());
    for (const KXPInfoEntry& entry : header.entries) {
        WriteInfo(out, entry);
    }
}

KXPFileHeader ReadHeader(StreamReader& in) {
    ByteReader head = in.Take(KXP_MAGIC.size() + 2 * sizeof(uint32_t));
    if (!std::ranges::equal(head.Take(KXP_MAGIC.size()), KXP_MAGIC)) throw Malformed("not an OVDF document");
    KXPFileHeader header{.version = head.U32()};
    for (uint32_t left = head.U32(); left > 0; --left) {
        header.entries.push_back(ReadInfo(in));
    }
    return header;
}

}  // namespace

void CKXPDocFile::Reset() {
    *this = {};
}

void CKXPDocFile::InitNew() {
    Reset();
    header_.emplace();
    CreateLists();
}

void CKXPDocFile::CreateLists() {
    root_->AddNewChild<CKXPImageList>();
    root_->AddNewChild<CKXPFontList>();
}

bool CKXPDocFile::SetInfo(std::string_view name, Bytes data) {
    if (!header_ || name.size() >= KXPInfoEntry::kNameSize || data.size() > UINT16_MAX) return false;
    auto& entries = header_->entries;
    auto entry = std::ranges::find(entries, name, &KXPInfoEntry::name);
    if (entry == entries.end()) entry = entries.insert(entry, {std::string(name)});
    entry->data.assign(data.begin(), data.end());
    return true;
}

const KXPInfoEntry* CKXPDocFile::FindInfo(std::string_view name) const {
    if (!header_) return nullptr;
    const auto entry = std::ranges::find(header_->entries, name, &KXPInfoEntry::name);
    return entry == header_->entries.end() ? nullptr : &*entry;
}

bool CKXPDocFile::Save(CKXStream& stream) const {
    if (!header_ || !stream.Seek(KXSEEK_BEGIN, 0)) return false;
    try {
        StreamWriter out(stream);
        WriteHeader(out, *header_);
        root_->Write(out);
        out.Flush();
        return true;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (...) {
        return false;
    }
}

bool CKXPDocFile::Load(CKXStream& stream) {
    if (header_) return false;
    return Guarded(false, [&] {
        StreamReader in(stream);
        KXPFileHeader header = ReadHeader(in);
        auto root = std::make_unique<CKXPDoc>();
        ReadAllowance memory(kMaxReadMemory);
        root->Read(in, {memory});
        if (root->GetType() != KXP_OBJ_DOC) return false;
        header_ = std::move(header);
        root_ = std::move(root);
        stream_ = &stream;
        return true;
    });
}

CKXPPage* CKXPDocFile::LoadPage(int n) {
    CKXPPage* page = root_->GetPage(n);
    return page && (!stream_ || page->LoadBody(*stream_)) ? page : nullptr;
}
