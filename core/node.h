// A node of the document tree: a type, an id, tagged attributes and ordered children.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "core/buffered_io.h"

enum KXPObjType : uint8_t {
    KXP_OBJ_NONE = 0,
    KXP_OBJ_ANY = 1,
    KXP_OBJ_DOC = 2,
    KXP_OBJ_PAGE = 3,
    KXP_OBJ_LAYER = 4,
    KXP_OBJ_FONTLIST = 5,
    KXP_OBJ_IMAGELIST = 6,
    KXP_OBJ_GROUP = 7,
    KXP_OBJ_TEXT = 8,
    KXP_OBJ_FONT = 9,
    KXP_OBJ_IMAGE = 10,
    KXP_OBJ_IMAGEREF = 11,
    KXP_OBJ_PATH = 12,
};

// How a node's body is stored. Any flags without KXP_FLAG_INNER mean a compressed body.
constexpr uint8_t KXP_FLAG_COMPRESSED = 0x01;
constexpr uint8_t KXP_FLAG_INNER = 0x10;  // the node lies inside a compressed body

constexpr bool IsCompressed(uint8_t flags) {
    return flags != 0 && !(flags & KXP_FLAG_INNER);
}

// The attributes' names, in the order of their tags.
constexpr std::array<std::string_view, 19> KXPAttrNames = {
    "DOCATTR", "PGATTR",  "TEXT",  "IMGREF", "PATH", "CLIP",   "BRUSH", "PEN",   "FONTREF", "MASKREF",
    "BLTPOS",  "MASKPOS", "BRPOS", "MIX",    "DATA", "IMGDES", "APLHA", "SPACE", "BACK"};

constexpr uint8_t kUnknownTag = 255;

constexpr uint8_t FindTag(std::string_view name) {
    for (uint8_t tag = 0; tag < KXPAttrNames.size(); ++tag) {
        if (KXPAttrNames[tag] == name) return tag;
    }
    return kUnknownTag;
}

// An attribute's name, looked up by the compiler: node.GetAttr("TEXT").
struct KXPTag {
    consteval KXPTag(const char* name) : value(FindTag(name)) {}

    uint8_t value;
};

// The memory that the nodes of one read may take: a few stored bytes can claim millions of nodes, or inflate to a
// thousand times their size. What they claim is charged before it is made, and a read that would take more fails.
class ReadAllowance {
public:
    // What the heap adds to each block that it hands out, at most.
    static constexpr uint64_t kHeapBlock = 16;

    explicit ReadAllowance(uint64_t limit) : left_(limit) {}

    // Throws Malformed when the bytes are beyond what is left.
    void Charge(uint64_t bytes);
    // A node of that size, with its place in its parent's list.
    void ChargeNode(size_t size) { Charge(size + kHeapBlock + sizeof(void*)); }

private:
    uint64_t left_;
};

// What one read may take: the objects of a page, or a document's lists and page heads. It is far beyond any page that
// a printer gives, and small enough for a 32-bit process that keeps several pages.
constexpr uint64_t kMaxReadMemory = 128 << 20;

// Whether a compressed body as stored inflates to exactly the length that it claims, its deflated stream ending where
// the body does. It is read a piece at a time and kept nowhere; one that claims more than the limit is not tried.
bool InflatesWhole(StreamReader& body, uint64_t limit);

// Where in the tree a record is being read.
struct ReadScope {
    ReadAllowance& memory;
    int depth = 0;
    bool inflated = false;  // inside a compressed body
};

struct CKXPAttr {
    static constexpr uint32_t kHeadSize = 5;

    static CKXPAttr Read(StreamReader& in, ReadScope scope);
    void Write(StreamWriter& out) const;
    uint32_t GetRecordSize() const { return kHeadSize + data.size(); }

    uint8_t tag;
    ByteBuffer data;
};

// The head of a node's record, as far as it describes the body.
struct KXPNodeHeader {
    static constexpr uint32_t kSize = 15;

    uint8_t attrCount;
    uint32_t childCount;
    uint32_t bodySize;
};

class CKXPObj {
public:
    using Children = std::vector<std::unique_ptr<CKXPObj>>;

    explicit CKXPObj(KXPObjType type = KXP_OBJ_NONE) : type_(type) {}
    virtual ~CKXPObj() = default;

    // Reads the node's record into an empty node. Throws Malformed.
    virtual void Read(StreamReader& in, ReadScope scope);
    // With KXP_FLAG_INNER, the given flags stand for the node's own. Throws WriteFailed.
    virtual void Write(StreamWriter& out, uint8_t flags = 0) const;
    // Empties the node, type and id included.
    virtual void Clear();

    // Sizes count every body as uncompressed and every head as a plain node's.
    uint64_t GetSize() const { return GetHeaderSize() + GetBodySize(); }
    static constexpr uint32_t GetHeaderSize() { return KXPNodeHeader::kSize; }
    virtual uint64_t GetBodySize() const;

    KXPObjType GetType() const { return type_; }
    uint32_t GetId() const { return id_; }
    void SetId(uint32_t id) { id_ = id; }
    uint8_t GetFlags() const { return flags_; }
    void SetFlags(uint8_t flags) { flags_ = flags; }

    // Empty when the node has no such attribute.
    Bytes GetAttr(KXPTag tag) const;
    // Replaces the attribute in its place or appends it; empty data removes it.
    void SetAttr(KXPTag tag, ByteBuffer data);
    void SetAttr(KXPTag tag, Bytes data) { SetAttr(tag, ByteBuffer(data.begin(), data.end())); }
    const std::vector<CKXPAttr>& GetAttrs() const { return attrs_; }

    const Children& GetChildren() const { return children_; }
    uint32_t GetChildCount() const { return children_.size(); }
    CKXPObj* GetChild(uint32_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    // Answers the child's index.
    uint32_t AddChild(std::unique_ptr<CKXPObj> child);
    std::unique_ptr<CKXPObj> RemoveChild(uint32_t index);

    template <class Node>
    Node& AddNewChild() {
        return static_cast<Node&>(*children_[AddChild(std::make_unique<Node>())]);
    }

protected:
    // For the nodes that keep an index of their children.
    virtual void OnChildAdded(CKXPObj&) {}
    virtual void OnChildRemoved(const CKXPObj&) {}
    // Reads that many stored children, which the stream holds room for, one by one with ReadChild.
    virtual void ReadChildren(StreamReader& in, uint32_t count, ReadScope scope, bool skipUnknown);
    // Nodes of unknown types are skipped where skipUnknown says so, and read as plain nodes elsewhere.
    void ReadChild(StreamReader& in, ReadScope scope, bool skipUnknown);

    // The n-th child of a class, or null.
    template <class Node>
    Node* FindChild(int n) const {
        for (const auto& child : children_) {
            if (auto* node = dynamic_cast<Node*>(child.get()); node && n-- == 0) return node;
        }
        return nullptr;
    }

    template <class Node>
    int CountChildren() const {
        int count = 0;
        for (const auto& child : children_) {
            count += dynamic_cast<Node*>(child.get()) != nullptr;
        }
        return count;
    }

    // A page has a record of its own in the middle of its head: the inset.
    KXPNodeHeader ReadHeader(StreamReader& in, std::span<uint8_t> inset = {});
    void ReadBody(StreamReader& in, const KXPNodeHeader& head, ReadScope scope);
    void WriteRecord(StreamWriter& out, uint8_t flags, Bytes inset) const;
    void ClearBody();

private:
    void ReadContents(StreamReader& in, const KXPNodeHeader& head, ReadScope scope, bool skipUnknown);
    void WriteHeader(StreamWriter& out, uint8_t flags) const;
    void WriteBody(StreamWriter& out, uint8_t flags) const;
    void WriteContents(StreamWriter& out, uint8_t flags) const;

    uint32_t id_ = 0;
    KXPObjType type_;
    uint8_t flags_ = 0;
    std::vector<CKXPAttr> attrs_;
    Children children_;
};
