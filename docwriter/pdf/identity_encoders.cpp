#include "docwriter/pdf/identity_encoders.h"

#include <algorithm>

#include "platform/win/text.h"

namespace {

constexpr int kSupplement = 2;
constexpr int kNoUidOffset = -1;
constexpr HPDF_UINT kXuid[] = {1, 10, 25377};
constexpr HPDF_CidRange_Rec kCodeSpace = {0x0000, 0xFFFF, 0};
constexpr HPDF_CidRange_Rec kIdentityRanges[] = {{0x0000, 0xFFFE, 0}, {0xFFFF, 0xFFFF, 0}};  // the last ends the list

// Every code is two bytes, and is its CID.
HPDF_STATUS InitIdentity(HPDF_Encoder encoder, const char* ordering, int supplement) {
    if (const HPDF_STATUS status = HPDF_CMapEncoder_InitAttr(encoder)) return status;
    if (const HPDF_STATUS status = HPDF_CMapEncoder_AddCMap(encoder, kIdentityRanges)) return status;
    if (const HPDF_STATUS status = HPDF_CMapEncoder_AddCodeSpaceRange(encoder, kCodeSpace)) return status;

    auto& attr = *static_cast<HPDF_CMapEncoderAttr>(encoder->attr);
    attr.is_lead_byte_fn = attr.is_trial_byte_fn = [](HPDF_Encoder, HPDF_BYTE) -> HPDF_BOOL { return HPDF_TRUE; };
    AnsiCopy(attr.registry, "Adobe");
    AnsiCopy(attr.ordering, ordering);
    attr.suppliment = supplement;
    attr.uid_offset = kNoUidOffset;
    std::ranges::copy(kXuid, attr.xuid);
    encoder->type = HPDF_ENCODER_TYPE_DOUBLE_BYTE;
    return HPDF_OK;
}

HPDF_STATUS InitEncoder(HPDF_Encoder encoder, const CidCollection& collection) {
    if (const HPDF_STATUS status = InitIdentity(encoder, collection.ordering, kSupplement)) return status;
    auto& attr = *static_cast<HPDF_CMapEncoderAttr>(encoder->attr);
    for (size_t code = 0; code < std::size(collection.cidToUnicode); ++code) {
        attr.unicode_map[LOBYTE(code)][HIBYTE(code)] = collection.cidToUnicode[code];
    }
    return HPDF_OK;
}

template <const CidCollection& collection>
HPDF_STATUS UseIdentityEncodings(HPDF_Doc doc) {
    if (!HPDF_HasDoc(doc)) return HPDF_INVALID_DOCUMENT;
    // The library builds an encoder on its first use, through a function that gets nothing but the encoder.
    const HPDF_Encoder_Init_Func init = [](HPDF_Encoder encoder) { return InitEncoder(encoder, collection); };
    for (std::string name : {"Identity-H", "Identity-V"}) {
        const HPDF_Encoder encoder = HPDF_CMapEncoder_New(doc->mmgr, name.data(), init);
        if (const HPDF_STATUS status = HPDF_Doc_RegisterEncoder(doc, encoder)) return status;
    }
    return HPDF_OK;
}

constexpr CjkScript kScripts[] = {
    {932, UseIdentityEncodingsJapan1, UnicodeToCidJapan1},
    {936, UseIdentityEncodingsGB1, UnicodeToCidGB1},
    {949, UseIdentityEncodingsKorea1, UnicodeToCidKorea1},
    {950, UseIdentityEncodingsCNS1, UnicodeToCidCNS1},
};

}  // namespace

HPDF_STATUS UseGlyphEncoding(HPDF_Doc doc) {
    if (!HPDF_HasDoc(doc)) return HPDF_INVALID_DOCUMENT;
    std::string name = kGlyphEncoding;
    const HPDF_Encoder_Init_Func init = [](HPDF_Encoder encoder) { return InitIdentity(encoder, "Identity", 0); };
    return HPDF_Doc_RegisterEncoder(doc, HPDF_CMapEncoder_New(doc->mmgr, name.data(), init));
}

// clang-format off
HPDF_STATUS UseIdentityEncodingsGB1(HPDF_Doc doc) { return UseIdentityEncodings<kAdobeGB1>(doc); }
HPDF_STATUS UseIdentityEncodingsCNS1(HPDF_Doc doc) { return UseIdentityEncodings<kAdobeCNS1>(doc); }
HPDF_STATUS UseIdentityEncodingsJapan1(HPDF_Doc doc) { return UseIdentityEncodings<kAdobeJapan1>(doc); }
HPDF_STATUS UseIdentityEncodingsKorea1(HPDF_Doc doc) { return UseIdentityEncodings<kAdobeKorea1>(doc); }

uint16_t UnicodeToCidGB1(wchar_t character) { return kAdobeGB1.unicodeToCid[character]; }
uint16_t UnicodeToCidCNS1(wchar_t character) { return kAdobeCNS1.unicodeToCid[character]; }
uint16_t UnicodeToCidJapan1(wchar_t character) { return kAdobeJapan1.unicodeToCid[character]; }
uint16_t UnicodeToCidKorea1(wchar_t character) { return kAdobeKorea1.unicodeToCid[character]; }
// clang-format on

const CjkScript* ScriptOf(unsigned codePage) {
    const auto script = std::ranges::find(kScripts, codePage, &CjkScript::codePage);
    return script == std::end(kScripts) ? nullptr : script;
}
