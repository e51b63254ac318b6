#include "docwriter/pdf/identity_encoders.h"

#include <algorithm>

#include "platform/win/text.h"

namespace {

constexpr int kSupplement = 2;
constexpr int kNoUidOffset = -1;
constexpr HPDF_UINT kXuid[] = {1, 10, 25377};
constexpr HPDF_CidRange_Rec kCodeSpace = {0x0000, 0xFFFF, 0};
constexpr HPDF_CidRange_Rec kIdentityRanges[] = {{0x0000, 0xFFFE, 0}, {0xFFFF, 0xFFFF, 0}};  // the last ends the list

HPDF_STATUS InitEncoder(HPDF_Encoder encoder, const CidCollection& collection) {
    if (const HPDF_STATUS status = HPDF_CMapEncoder_InitAttr(encoder)) return status;
    auto& attr = *static_cast<HPDF_CMapEncoderAttr>(encoder->attr);
    for (size_t code = 0; code < std::size(collection.cidToUnicode); ++code) {
        attr.unicode_map[LOBYTE(code)][HIBYTE(code)] = collection.cidToUnicode[code];
    }
    if (const HPDF_STATUS status = HPDF_CMapEncoder_AddCMap(encoder, kIdentityRanges)) return status;
    if (const HPDF_STATUS status = HPDF_CMapEncoder_AddCodeSpaceRange(encoder, kCodeSpace)) return status;

    attr.is_lead_byte_fn = attr.is_trial_byte_fn = [](HPDF_Encoder, HPDF_BYTE) -> HPDF_BOOL { return HPDF_TRUE; };
    AnsiCopy(attr.registry, "Adobe");
    AnsiCopy(attr.ordering, collection.ordering);
    attr.suppliment = kSupplement;
    attr.uid_offset = kNoUidOffset;
    std::ranges::copy(kXuid, attr.xuid);
    encoder->type = HPDF_ENCODER_TYPE_DOUBLE_BYTE;
    return HPDF_OK;
}

// The library builds an encoder on its first use, through a function that gets nothing but the encoder.
template <const CidCollection& collection>
HPDF_STATUS InitEncoderOf(HPDF_Encoder encoder) {
    return InitEncoder(encoder, collection);
}

struct Script {
    unsigned codePage;
    const CidCollection* collection;
    HPDF_Encoder_Init_Func init;
};

constexpr Script kScripts[] = {
    {932, &kAdobeJapan1, InitEncoderOf<kAdobeJapan1>},
    {936, &kAdobeGB1, InitEncoderOf<kAdobeGB1>},
    {949, &kAdobeKorea1, InitEncoderOf<kAdobeKorea1>},
    {950, &kAdobeCNS1, InitEncoderOf<kAdobeCNS1>},
};

}  // namespace

const CidCollection* CollectionOf(unsigned codePage) {
    const auto script = std::ranges::find(kScripts, codePage, &Script::codePage);
    return script == std::end(kScripts) ? nullptr : script->collection;
}

HPDF_STATUS UseIdentityEncodings(HPDF_Doc doc, const CidCollection& collection) {
    if (!HPDF_HasDoc(doc)) return HPDF_INVALID_DOCUMENT;
    const auto init = std::ranges::find(kScripts, &collection, &Script::collection)->init;
    for (std::string name : {"Identity-H", "Identity-V"}) {
        const HPDF_Encoder encoder = HPDF_CMapEncoder_New(doc->mmgr, name.data(), init);
        if (const HPDF_STATUS status = HPDF_Doc_RegisterEncoder(doc, encoder)) return status;
    }
    return HPDF_OK;
}
