#include "docwriter/pdf/fonts.h"

#include <algorithm>

#include "docwriter/pdf/cid_font.h"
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
    Load(installed.faceIndex, subsetTag.has_value());
    CutOffStyle(face_->base_font);
    CutOffStyle(AttrOf(face_).base_font);
    if (subsetTag) {
        HPDF_TTFontDef_SetTagName(face_, subsetTag->data());
        embedded_ = face;
    }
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

const PdfGlyph& PdfFontEntry::GlyphOf(wchar_t character) {
    if (character < kAsciiEnd) {
        PdfGlyph& glyph = asciiGlyphs_[character];
        if (!glyph.font) glyph = NewAsciiGlyph(character);
        return glyph;
    }
    const auto known = cidGlyphs_.find(character);
    return known != cidGlyphs_.end() ? known->second : cidGlyphs_[character] = NewCidGlyph(character);
}

PdfGlyph PdfFontEntry::NewAsciiGlyph(wchar_t character) {
    if (character < L' ' && !script_) return GlyphOf(L' ');
    if (character < L' ' || character == kDelete) Refuse("the character is a control");
    const int width = Use(character);
    if (!asciiFont_) {
        const HPDF_Doc doc = doc_.get();
        const HPDF_Encoder encoder = doc_.Checked(HPDF_GetEncoder(doc, HPDF_ENCODING_WIN_ANSI));
        asciiFont_ = doc_.Checked(HPDF_TTFont_New(doc->mmgr, face_, encoder, doc->xref));
        asciiFont_->filter = HPDF_STREAM_FILTER_FLATE_DECODE;  // of the font program
    }
    // The font lists the widths that it was asked for.
    const HPDF_BYTE code = character;
    HPDF_Font_TextWidth(asciiFont_, &code, 1);
    return {.font = asciiFont_, .code = code, .width = width};
}

PdfGlyph PdfFontEntry::NewCidGlyph(wchar_t character) {
    // Readers take these for their built-in Latin fonts, which have no CIDs.
    const std::string_view name = face_->base_font;
    if (name.starts_with("Times") || name.starts_with("Arial")) Refuse("the face is kept to ASCII");
    const uint16_t cid = script_ ? script_->unicodeToCid(character) : kNoCid;
    if (cid == kNoCid) Refuse("the collection lacks the character");
    // A few CIDs stand for two characters, but can have only one glyph. The first to be used keeps it.
    if (characterOfCid_.contains(cid)) Refuse("another character has the CID");
    const int width = Use(character);
    if (!cidFont_) cidFont_ = NewCidFont(doc_, face_);
    characterOfCid_[cid] = character;
    return {.font = cidFont_, .code = cid, .isCid = true, .width = width};
}

// Takes the character's glyph into the subset, and answers its width.
int PdfFontEntry::Use(wchar_t character) try {
    const HPDF_TTFontDefAttr_Rec& attr = AttrOf(face_);
    const uint16_t glyph = HPDF_TTFontDef_GetGlyphid(face_, character);
    if (glyph == 0 || glyph >= attr.num_glyphs) Refuse("the face lacks the character");
    if (embedded_) {
        // The library would leave out the components of components.
        for (const uint16_t part : TtfGetGlyphParts(*embedded_, glyph)) {
            if (part < attr.num_glyphs) attr.glyph_tbl.flgs[part] = 1;
        }
    }
    return HPDF_TTFontDef_GetGidWidth(face_, glyph);
} catch (const Malformed&) {
    Refuse("the glyph is damaged");
}

void PdfFontEntry::Finish() {
    if (cidFont_) FinishCidFont(doc_, cidFont_, characterOfCid_);
}

PdfFonts::PdfFonts(const PdfDocument& doc, const InstalledFonts& installed)
    : doc_(doc), installed_(installed), script_(ScriptOf(installed.CodePage())) {
    if (script_) script_->useEncodings(doc.get());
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
