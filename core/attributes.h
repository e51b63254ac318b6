// The drawing attributes: each record's encoder and decoder, side by side.
//
// A decoder answers nothing when the node lacks the attribute, and throws Malformed when the attribute is shorter
// than its contents claim.
#pragma once

#include <optional>
#include <string>

#include "core/node.h"
#include "core/path.h"

// A text run that owns its characters and steps.
class OwnedText {
public:
    // The record's own text and steps are not looked at. Missing steps are zero.
    OwnedText(const KXPText& record, std::wstring_view text, std::vector<KXPCharStep> steps);
    OwnedText(OwnedText&&) = default;
    OwnedText& operator=(OwnedText&&) = default;

    size_t Length() const { return steps_.size(); }
    const KXPText* get() const { return &record_; }
    const KXPText& operator*() const { return record_; }
    const KXPText* operator->() const { return &record_; }

private:
    std::vector<wchar_t> text_;  // unlike a string's, its characters stay in place when it moves
    std::vector<KXPCharStep> steps_;
    KXPText record_;
};

void WriteTextAttr(CKXPObj& node, const KXPText& text);
std::optional<OwnedText> DecodeText(const CKXPObj& node);

// For "PATH" and "CLIP". A path without figures is not stored; a box shape without its corners is Malformed.
void WritePathAttr(CKXPObj& node, KXPTag tag, const KXPPath& path);
std::optional<OwnedPath> DecodePath(const CKXPObj& node, KXPTag tag);

// Decodes paths into storage that it keeps from one to the next, so that a walk over a page's many paths allocates
// nothing for each once the storage has grown. What Decode answers lasts until the next Decode.
class PathDecoder {
public:
    const KXPPath* Decode(const CKXPObj& node, KXPTag tag);

private:
    std::vector<KXPPoint> points_;
    std::vector<KXPSubPath> figures_;
    KXPPath record_{};
};

// A mix without flags and a missing one are the same.
void WriteMixAttr(CKXPObj& node, const KXPMix& mix);
KXPMix DecodeMix(const CKXPObj& node);
void StripRasterOperation(CKXPObj& node);

void WriteMaskPosAttr(CKXPObj& node, const KXPMaskPos& position);
std::optional<KXPMaskPos> DecodeMaskPos(const CKXPObj& node);

struct StoredBrush {
    uint16_t kind;   // KXP_BRUSH_*
    uint32_t value;  // the colour, or the id of the pattern's image
};
void WriteBrushAttr(CKXPObj& node, StoredBrush brush);
std::optional<StoredBrush> DecodeBrush(const CKXPObj& node);

struct ImageDescription {
    uint32_t reserved;  // of the source bitmap
    uint16_t type;      // IMAGE_*
};
void WriteImageDescriptionAttr(CKXPObj& node, ImageDescription description);
std::optional<ImageDescription> DecodeImageDescription(const CKXPObj& node);

// The attributes that are a record as it lies in memory: "PEN" (KXPPen), "BRPOS" (POINT), "BLTPOS" (KXPBltPos),
// "BACK" (KXPBack), and the ids "IMGREF", "MASKREF" and "FONTREF" (uint32_t).
template <PlainRecord T>
void WritePlainAttr(CKXPObj& node, KXPTag tag, const T& record) {
    node.SetAttr(tag, BytesOf(record));
}

template <PlainRecord T>
std::optional<T> DecodePlain(const CKXPObj& node, KXPTag tag) {
    const Bytes data = node.GetAttr(tag);
    if (data.empty()) return std::nullopt;
    return ByteReader(data).Get<T>();
}
