#include "core/tree.h"

#include <algorithm>

#include "core/font.h"

namespace {

template <class Node, auto... arguments>
std::unique_ptr<CKXPObj> Create() {
    return std::make_unique<Node>(arguments...);
}

}  // namespace

const std::array<std::unique_ptr<CKXPObj> (*)(), 13> KXPObjFactory = {
    Create<CKXPObj, KXP_OBJ_NONE>,
    Create<CKXPObj, KXP_OBJ_ANY>,
    Create<CKXPDoc>,
    Create<CKXPPage>,
    Create<CKXPLayer>,
    Create<CKXPFontList>,
    Create<CKXPImageList>,
    Create<CKXPGroup>,
    Create<CKXPObj, KXP_OBJ_TEXT>,
    Create<CKXPFont>,
    Create<CKXPImage>,
    Create<CKXPObj, KXP_OBJ_IMAGEREF>,
    Create<CKXPObj, KXP_OBJ_PATH>,
};

void CKXPPage::Read(StreamReader& in, ReadScope) {
    const uint32_t bodySize = ReadHead(in);
    if (bodySize > in.Left()) SetUnreadable();
    in.Skip(std::min<uint64_t>(bodySize, in.Left()));
}

uint32_t CKXPPage::ReadHead(StreamReader& in) {
    const KXPNodeHeader head = ReadHeader(in, {reinterpret_cast<uint8_t*>(&info_), sizeof info_});
    stored_ = StoredBody{&in.Stream(), in.Position(), head, true};
    loaded_ = false;
    return head.bodySize;
}

void CKXPPage::SetUnreadable() {
    if (stored_) stored_->isReadable = false;
}

void CKXPPage::Write(StreamWriter& out, uint8_t flags) const {
    if (!IsLoaded()) throw WriteFailed("a page's body is not loaded");
    WriteRecord(out, flags, BytesOf(info_));
}

void CKXPPage::Clear() {
    CKXPObj::Clear();
    stored_.reset();
    loaded_ = false;
}

bool CKXPPage::LoadBody(CKXStream& stream) {
    if (IsLoaded()) return true;
    if (stored_->stream != &stream || !stored_->isReadable) return false;
    try {
        ReadAllowance memory(kMaxReadMemory);
        StreamReader in(stream, stored_->position, stored_->head.bodySize);
        ReadBody(in, stored_->head, {memory});
    } catch (const std::exception& failure) {
        // Damage stays, and is not worth reading again; memory may be found another time.
        if (dynamic_cast<const Malformed*>(&failure)) SetUnreadable();
        ClearBody();
        return false;
    }
    loaded_ = true;
    return true;
}

bool CKXPPage::UnloadBody() {
    if (!stored_) return false;
    ClearBody();
    loaded_ = false;
    return true;
}

void CKXPResourceList::Clear() {
    CKXPObj::Clear();
    index_.clear();
}

CKXPObj* CKXPResourceList::FindById(uint32_t id) const {
    const auto found = index_.find(id);
    return found == index_.end() ? nullptr : found->second;
}

void CKXPResourceList::OnChildAdded(CKXPObj& child) {
    index_.emplace(child.GetId(), &child);
}

void CKXPResourceList::OnChildRemoved(const CKXPObj& child) {
    if (FindById(child.GetId()) == &child) index_.erase(child.GetId());
}

uint32_t CKXPFontList::AddFont(std::wstring_view fontKey) {
    for (const auto& child : GetChildren()) {
        const Bytes data = child->GetAttr("DATA");
        if (child->GetType() != KXP_OBJ_FONT || data.empty()) continue;
        if (CKXFont::KeyOf(data) == fontKey) return child->GetId();
    }
    const uint32_t id = LargestId() + 1;
    auto node = std::make_unique<CKXPFont>();
    node->SetId(id);
    AddChild(std::move(node));
    return id;
}

bool CKXPImageList::Add(uint32_t id, std::unique_ptr<CKXPImage> image) {
    if (FindById(id)) return false;
    image->SetId(id);
    AddChild(std::move(image));
    return true;
}

void CKXPImageList::OnChildAdded(CKXPObj& child) {
    if (child.GetType() == KXP_OBJ_IMAGE) CKXPResourceList::OnChildAdded(child);
}

void CKXPDoc::Clear() {
    CKXPObj::Clear();
    pages_.clear();
}

void CKXPDoc::OnChildAdded(CKXPObj& child) {
    if (auto* page = dynamic_cast<CKXPPage*>(&child)) pages_.push_back(page);
}
