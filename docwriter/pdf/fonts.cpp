#include "docwriter/pdf/fonts.h"

#include <algorithm>

#include "core/utf16.h"
#include "docwriter/pdf/font_check.h"
#include "docwriter/pdf/memory_stream.h"
#include "docwriter/truetype/outline.h"

namespace {

constexpr wchar_t kDelete = 0x7F;  // "WinAnsiEncoding" shows a bullet for it

[[noreturn]] void Refuse(const char* why) {
    throw PdfError(WRT_UNSUPPORTED, why);
}

HPDF_TTFontDefAttr_Rec& AttrOf(HPDF_FontDef face) {
    return *static_cast<HPDF_TTFontDefAttr>(face->attr);
}

KXTtfFace SoundFace(Bytes file, int faceIndex, bool embed) try {
    const KXTtfFace face = TtfParseDirectory(file).faces.at(std::max(faceIndex, 0));
    RequireLoadable(face);
    if (embed) RequireEmbeddable(face);
    return face;
} catch (const Malformed& damage) {
    throw PdfError(WRT_NOTHING, damage.what());
}

// The library appends the style to the PostScript name, which has it already: readers find no "Arial-BoldMT,Bold".
void CutOffStyle(char* name) {
    if (char* comma = std::strchr(name, ',')) *comma = '\0';
}

// Six capitals that tell the embedded subsets of a document apart.
std::string SubsetTag(size_t number) {
    constexpr int kLetters = 26;
    std::string tag = "OVDAAA";
    for (auto letter = tag.rbegin(); number > 0 && letter != tag.rend(); ++letter, number /= kLetters) {
        *letter = 'A' + number % kLetters;
    }
    return tag;
}

}  // namespace

PdfFontEntry::PdfFontEntry(const PdfDocument& doc, const InstalledFace& installed, std::optional<std::string> subsetTag,
                           const CjkScript* script)
    : doc_(doc), script_(script), file_(installed.path) {
    const KXTtfFace face = SoundFace(file_.Contents(), installed.faceIndex, subsetTag.has_value());
    cmap_.emplace(face);  // as sound as when the face was looked at
    Load(installed.faceIndex, subsetTag.has_value());
    CutOffStyle(face_->base_font);
    CutOffStyle(AttrOf(face_).base_font);
    if (subsetTag) {
        HPDF_TTFontDef_SetTagName(face_, subsetTag->data());
        embedded_ = face;
    }
    winAnsi_ = doc_.Checked(HPDF_GetEncoder(doc_.get(), HPDF_ENCODING_WIN_ANSI));
    nextSharedCid_ = AttrOf(face_).num_glyphs;
}

// From memory, because the library opens files by ANSI paths only.
void PdfFontEntry::Load(int faceIndex, bool embed) {
    const HPDF_Doc doc = doc_.get();
    const HPDF_Stream stream = doc_.Checked(OpenMemoryStream(doc, file_.Contents()).release(), WRT_NOTHING);
    Unique<HPDF_FontDef, HPDF_FontDef_Free> face(faceIndex < 0
                                                     ? HPDF_TTFontDef_Load(doc->mmgr, stream, embed)
                                                     : HPDF_TTFontDef_Load2(doc->mmgr, stream, faceIndex, embed));
    // A symbol font is sound, but has no Unicode character map.
    doc_.Checked(face.get(), HPDF_GetError(doc) == HPDF_TTF_INVALID_FOMAT ? WRT_UNSUPPORTED : WRT_NOTHING);
    HPDF_List_Add(doc->fontdef_list, face.get());
    doc_.Check(WRT_NOTHING);
    face_ = face.release();
}

const PdfGlyph& PdfFontEntry::GlyphOf(char32_t character) {
    if (character < kAsciiEnd) {
        PdfGlyph& glyph = asciiGlyphs_[character];
        if (!glyph.font) glyph = NewGlyph(character);
        return glyph;
    }
    const auto known = otherGlyphs_.find(character);
    return known != otherGlyphs_.end() ? known->second : otherGlyphs_[character] = NewGlyph(character);
}

PdfGlyph PdfFontEntry::NewGlyph(char32_t character) {
    if (character < L' ' && !script_) return GlyphOf(L' ');
    if (character < L' ' || character == kDelete) Refuse("the character is a control");
    if (character < kAsciiEnd) return NewByteGlyph(character, static_cast<HPDF_BYTE>(character));
    if (character >= kBmpEnd) return NewFaceGlyph(character);
    if (IsSurrogate(character)) Refuse("the surrogate has no partner");
    if (script_) {
        // A few CIDs stand for two characters, but can have only one glyph. The first to be used keeps it.
        const uint16_t cid = script_->unicodeToCid(static_cast<wchar_t>(character));
        if (cid != kNoCid && !collectionUses_.contains(cid)) return NewCollectionGlyph(character, cid);
    }
    if (const auto code = WinAnsiCodeOf(character)) return NewByteGlyph(character, *code);
    return NewFaceGlyph(character);
}

std::optional<HPDF_BYTE> PdfFontEntry::WinAnsiCodeOf(char32_t character) const {
    const auto& unicodeOf = static_cast<HPDF_BasicEncoderAttr>(winAnsi_->attr)->unicode_map;
    for (int code = kAsciiEnd; code <= UINT8_MAX; ++code) {
        if (unicodeOf[code] == character) return code;
    }
    return std::nullopt;
}

PdfGlyph PdfFontEntry::NewByteGlyph(char32_t character, HPDF_BYTE code) {
    const uint16_t glyph = Use(character);
    if (!byteFont_) {
        const HPDF_Doc doc = doc_.get();
        byteFont_ = doc_.Checked(HPDF_TTFont_New(doc->mmgr, face_, winAnsi_, doc->xref));
        byteFont_->filter = HPDF_STREAM_FILTER_FLATE_DECODE;  // of the font program
    }
    // The font lists the widths that it was asked for.
    HPDF_Font_TextWidth(byteFont_, &code, 1);
    byteUses_[code] = {character, glyph};
    return {.font = byteFont_, .code = code, .width = HPDF_TTFontDef_GetGidWidth(face_, glyph)};
}

PdfGlyph PdfFontEntry::NewCollectionGlyph(char32_t character, uint16_t cid) {
    const uint16_t glyph = Use(character);
    if (!collectionFont_) collectionFont_ = NewCidFont(doc_, face_, "Identity-H");
    collectionUses_[cid] = {character, glyph};
    return {.font = collectionFont_, .code = cid, .isCid = true, .width = HPDF_TTFontDef_GetGidWidth(face_, glyph)};
}

// The CID is the glyph's index, so that a reader without the face's program still finds the glyph in the face.
PdfGlyph PdfFontEntry::NewFaceGlyph(char32_t character) {
    constexpr uint32_t kCidEnd = 0xFFFF;
    const uint16_t glyph = Use(character);
    if (!faceFont_) faceFont_ = NewCidFont(doc_, face_, kGlyphEncoding);
    const auto [first, isFirst] = faceCidOfGlyph_.try_emplace(glyph, glyph);
    uint16_t cid = first->second;
    // Another character with the same glyph copies as itself with a CID of its own, which the map of an embedded
    // program leads to that glyph. Without one, it copies as the first.
    if (!isFirst && embedded_ && nextSharedCid_ < kCidEnd) cid = nextSharedCid_++;
    faceUses_.try_emplace(cid, PdfCodeUse{character, glyph});
    return {.font = faceFont_, .code = cid, .isCid = true, .width = HPDF_TTFontDef_GetGidWidth(face_, glyph)};
}

// Takes the character's glyph into the subset, and answers it.
uint16_t PdfFontEntry::Use(char32_t character) try {
    const HPDF_TTFontDefAttr_Rec& attr = AttrOf(face_);
    const uint16_t glyph = character < kBmpEnd ? HPDF_TTFontDef_GetGlyphid(face_, static_cast<HPDF_UINT16>(character))
                                               : cmap_->TtfCharToGlyph(character);
    if (glyph == 0 || glyph >= attr.num_glyphs) Refuse("the face lacks the character");
    if (embedded_) {
        // The library would leave out the components of components.
        for (const uint16_t part : TtfGetGlyphParts(*embedded_, glyph)) {
            if (part < attr.num_glyphs) attr.glyph_tbl.flgs[part] = 1;
        }
    }
    return glyph;
} catch (const Malformed&) {
    Refuse("the glyph is damaged");
}

void PdfFontEntry::Finish() {
    if (byteFont_) FinishByteFont(doc_, byteFont_, byteUses_);
    if (collectionFont_) FinishCidFont(doc_, collectionFont_, collectionUses_);
    if (faceFont_) FinishCidFont(doc_, faceFont_, faceUses_);
}

PdfFonts::PdfFonts(const PdfDocument& doc, const InstalledFonts& installed)
    : doc_(doc), installed_(installed), script_(ScriptOf(installed.CodePage())) {
    if (script_) script_->useEncodings(doc.get());
    UseGlyphEncoding(doc.get());
    doc.Check(WRT_FAILED);
}

PdfFontEntry& PdfFonts::Find(const wchar_t* uniqueName, bool embed) {
    auto known = faces_.find(uniqueName);
    if (known == faces_.end()) known = faces_.emplace(uniqueName, Load(uniqueName, embed)).first;
    if (const auto* failure = std::get_if<PdfError>(&known->second)) throw *failure;
    return *std::get<Loaded>(known->second);
}

PdfFonts::Outcome PdfFonts::Load(const wchar_t* uniqueName, bool embed) const try {
    const auto installed = installed_.FontListFindFace(uniqueName);
    if (!installed) Refuse("the face is not installed");
    const auto subsetTag = embed ? std::optional(SubsetTag(faces_.size())) : std::nullopt;
    return std::make_unique<PdfFontEntry>(doc_, *installed, subsetTag, script_);
} catch (const PdfError& failure) {
    return failure;
}

void PdfFonts::Finish() {
    for (const auto& [name, outcome] : faces_) {
        if (const auto* face = std::get_if<Loaded>(&outcome)) (*face)->Finish();
    }
}
