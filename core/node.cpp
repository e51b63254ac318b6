#include "core/node.h"

#include <algorithm>

void CKXPObj::Clear() {
    ClearBody();
    id_ = 0;
    type_ = KXP_OBJ_NONE;
    flags_ = 0;
}

void CKXPObj::ClearBody() {
    attrs_.clear();
    children_.clear();
}

uint64_t CKXPObj::GetBodySize() const {
    uint64_t size = 0;
    for (const CKXPAttr& attr : attrs_) {
        size += attr.GetRecordSize();
    }
    for (const auto& child : children_) {
        size += child->GetSize();
    }
    return size;
}

Bytes CKXPObj::GetAttr(KXPTag tag) const {
    const auto attr = std::ranges::find(attrs_, tag.value, &CKXPAttr::tag);
    return attr == attrs_.end() ? Bytes() : attr->data;
}

void CKXPObj::SetAttr(KXPTag tag, ByteBuffer data) {
    const auto attr = std::ranges::find(attrs_, tag.value, &CKXPAttr::tag);
    if (attr == attrs_.end()) {
        if (!data.empty()) attrs_.push_back({tag.value, std::move(data)});
    } else if (data.empty()) {
        attrs_.erase(attr);
    } else {
        attr->data = std::move(data);
    }
}

uint32_t CKXPObj::AddChild(std::unique_ptr<CKXPObj> child) {
    OnChildAdded(*children_.emplace_back(std::move(child)));
    return children_.size() - 1;
}

std::unique_ptr<CKXPObj> CKXPObj::RemoveChild(uint32_t index) {
    if (index >= children_.size()) return nullptr;
    auto child = std::move(children_[index]);
    children_.erase(children_.begin() + index);
    OnChildRemoved(*child);
    return child;
}
