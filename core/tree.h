// The kinds of node that give a document its shape:
//
//   document
//     image list -> images
//     font list -> fonts
//     page... -> layer -> group -> drawing objects (plain nodes; see attributes.h)
#pragma once

#include <map>
#include <optional>

#include "api/drawing.h"
#include "core/node.h"

// Makes an empty node of each type's class.
extern const std::array<std::unique_ptr<CKXPObj> (*)(), 13> KXPObjFactory;

class CKXPGroup : public CKXPObj {
public:
    CKXPGroup() : CKXPObj(KXP_OBJ_GROUP) {}
};

class CKXPLayer : public CKXPObj {
public:
    CKXPLayer() : CKXPObj(KXP_OBJ_LAYER) {}

    CKXPGroup* GetGroup(int n) const { return FindChild<CKXPGroup>(n); }
    int GetGroupCount() const { return CountChildren<CKXPGroup>(); }
};

// Reading a page takes only its head: it has no attributes and no children until LoadBody.
class CKXPPage : public CKXPObj {
public:
    static constexpr uint32_t kHeadSize = KXPNodeHeader::kSize + sizeof(KXPPageInfo);

    CKXPPage() : CKXPObj(KXP_OBJ_PAGE) {}

    // The head, and then over the body.
    void Read(StreamReader& in, ReadScope scope) override;
    void Write(StreamWriter& out, uint8_t flags = 0) const override;
    void Clear() override;

    // The head alone. Answers the body's stored size, of which the file may hold less.
    uint32_t ReadHead(StreamReader& in);
    // The page cannot be read from its file: its head or its body is damaged, or the file does not hold all of it.
    void SetUnreadable();
    // Where the body of a page that was read lies.
    uint64_t BodyStart() const { return stored_ ? stored_->position : 0; }
    uint32_t StoredBodySize() const { return stored_ ? stored_->head.bodySize : 0; }

    // Whether the body is in memory afterwards. A damaged body, one that would take more than kMaxReadMemory, an
    // unreadable page, or another stream than the page was read from, leaves the page empty. The page's description
    // is never touched.
    bool LoadBody(CKXStream& stream);
    // Drops a body that can be read again from its stream. False, with nothing dropped, for a page made in memory.
    bool UnloadBody();
    bool IsLoaded() const { return !stored_ || loaded_; }

    KXPPageInfo& GetPageInfo() { return info_; }
    const KXPPageInfo& GetPageInfo() const { return info_; }
    CKXPLayer* GetLayer(int n) const { return FindChild<CKXPLayer>(n); }
    int GetLayerCount() const { return CountChildren<CKXPLayer>(); }

private:
    struct StoredBody {
        const CKXStream* stream;
        uint64_t position;
        KXPNodeHeader head;
        bool isReadable;
    };

    KXPPageInfo info_{};
    std::optional<StoredBody> stored_;  // where the body of a page that was read lies
    bool loaded_ = false;
};

class CKXPFont : public CKXPObj {
public:
    CKXPFont() : CKXPObj(KXP_OBJ_FONT) {}
};

class CKXPImage : public CKXPObj {
public:
    CKXPImage() : CKXPObj(KXP_OBJ_IMAGE) {}
};

using KXPIdMap = std::map<uint32_t, CKXPObj*>;

// A list whose children are found by id. Of two children with one id, the first counts.
class CKXPResourceList : public CKXPObj {
public:
    using CKXPObj::CKXPObj;

    void Clear() override;
    CKXPObj* FindById(uint32_t id) const;

protected:
    void OnChildAdded(CKXPObj& child) override;
    void OnChildRemoved(const CKXPObj& child) override;
    uint32_t LargestId() const { return index_.empty() ? 0 : index_.rbegin()->first; }

private:
    KXPIdMap index_;
};

class CKXPFontList : public CKXPResourceList {
public:
    CKXPFontList() : CKXPResourceList(KXP_OBJ_FONTLIST) {}

    // The id of the font whose data has that key, or else of a new font node without data.
    uint32_t AddFont(std::wstring_view fontKey);
};

class CKXPImageList : public CKXPResourceList {
public:
    CKXPImageList() : CKXPResourceList(KXP_OBJ_IMAGELIST) {}

    // False, and the image is dropped, when the id is taken.
    bool Add(uint32_t id, std::unique_ptr<CKXPImage> image);

protected:
    void OnChildAdded(CKXPObj& child) override;
};

class CKXPDoc : public CKXPObj {
public:
    CKXPDoc() : CKXPObj(KXP_OBJ_DOC) {}

    void Clear() override;

    CKXPImageList* GetImageList() const { return FindChild<CKXPImageList>(0); }
    CKXPFontList* GetFontList() const { return FindChild<CKXPFontList>(0); }
    CKXPPage* GetPage(int n) const { return n >= 0 && n < GetPageCount() ? pages_[n] : nullptr; }
    int GetPageCount() const { return static_cast<int>(pages_.size()); }

protected:
    void OnChildAdded(CKXPObj& child) override;
    void OnChildRemoved(const CKXPObj& child) override { std::erase(pages_, &child); }
    void ReadChildren(StreamReader& in, uint32_t count, ReadScope scope, bool skipUnknown) override;

private:
    void ReadPages(StreamReader& in, uint32_t count, ReadScope scope);

    std::vector<CKXPPage*> pages_;
};
