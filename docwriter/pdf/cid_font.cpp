#include "docwriter/pdf/cid_font.h"

#include <algorithm>
#include <cstdio>

#include "core/utf16.h"

namespace {

constexpr char kEncoding[] = "Identity-H";

constexpr char kToUnicodeHead[] =
    "/CIDInit /ProcSet findresource begin\n"
    "12 dict begin\n"
    "begincmap\n"
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
    "/CMapName /Adobe-Identity-UCS def\n"
    "/CMapType 2 def\n";
constexpr char kToUnicodeTail[] = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
constexpr size_t kMaxSectionSize = 100;

// The codes have that many bytes. A character beyond 16 bits is its surrogate pair, as the map gives UTF-16.
std::string ToUnicodeMap(const PdfCodeUses& uses, int codeSize) {
    const auto hex = [&](unsigned value, int digits) {
        char text[sizeof "<00000000>"];
        std::snprintf(text, sizeof text, "<%0*X>", digits, value);
        return std::string(text);
    };
    const auto utf16 = [&](char32_t character) {
        const std::wstring units = Utf16Of(character);
        return units.size() == 1 ? hex(units[0], 4) : hex(unsigned(units[0]) << 16 | units[1], 8);
    };
    std::string map = kToUnicodeHead;
    map += "1 begincodespacerange\n" + hex(0, 2 * codeSize) + " " + hex(codeSize == 1 ? 0xFF : 0xFFFF, 2 * codeSize) +
           "\nendcodespacerange\n";
    auto next = uses.begin();
    for (size_t left = uses.size(); left > 0;) {
        const size_t count = std::min(left, kMaxSectionSize);
        map += std::to_string(count) + " beginbfchar\n";
        for (size_t i = 0; i < count; ++i, ++next) {
            map += hex(next->first, 2 * codeSize) + " " + utf16(next->second.character) + "\n";
        }
        map += "endbfchar\n";
        left -= count;
    }
    return map + kToUnicodeTail;
}

ByteBuffer GlyphMap(const PdfCodeUses& uses) {
    ByteBuffer map;
    for (const auto& [cid, use] : uses) {
        map.resize(2 * cid);
        map.insert(map.end(), {HIBYTE(use.glyph), LOBYTE(use.glyph)});
    }
    return map;
}

// A list of widths for each stretch of consecutive CIDs.
void SetWidths(const PdfDocument& doc, HPDF_Font font, HPDF_FontDef face, const PdfCodeUses& uses) {
    const HPDF_Array all = doc.Checked(HPDF_Array_New(font->mmgr));
    HPDF_Dict_Add(font, "W", all);
    HPDF_Array stretch = nullptr;
    for (const auto& [cid, use] : uses) {
        if (!uses.contains(cid - 1)) {
            HPDF_Array_AddNumber(all, cid);
            stretch = doc.Checked(HPDF_Array_New(font->mmgr));
            HPDF_Array_Add(all, stretch);
        }
        doc.Check();
        HPDF_Array_AddNumber(stretch, HPDF_TTFontDef_GetGidWidth(face, use.glyph));
    }
}

void ReplaceContents(HPDF_Dict object, Bytes contents) {
    HPDF_MemStream_FreeData(object->stream);
    HPDF_Stream_Write(object->stream, contents.data(), contents.size());
}

}  // namespace

HPDF_Font NewCidFont(const PdfDocument& doc, HPDF_FontDef face, const char* encoding) {
    const HPDF_Encoder encoder = doc.Checked(HPDF_GetEncoder(doc.get(), encoding));
    // The library lists a glyph and a width for every CID that the encoder has. That is slow, bloats the file and for
    // many faces overflows its arrays, so for the moment the encoder has only CID 1.
    const auto attr = static_cast<HPDF_CMapEncoderAttr>(encoder->attr);
    const auto sparse = std::make_unique<HPDF_CMapEncoderAttr_Rec>(*attr);
    std::memset(sparse->cid_map, 0, sizeof sparse->cid_map);
    sparse->cid_map[1][0] = 1;
    encoder->attr = sparse.get();
    const HPDF_Font font = HPDF_Type0Font_New(doc.get()->mmgr, face, encoder, doc.get()->xref);
    encoder->attr = attr;
    doc.Checked(font)->filter = HPDF_STREAM_FILTER_FLATE_DECODE;  // of the streams that belong to it
    return font;
}

void FinishCidFont(const PdfDocument& doc, HPDF_Font font, const PdfCodeUses& uses) {
    const auto& attr = *static_cast<HPDF_FontAttr>(font->attr);
    SetWidths(doc, attr.descendant_font, attr.fontdef, uses);
    if (attr.map_stream) ReplaceContents(attr.map_stream, GlyphMap(uses));

    // Every reader knows the encoding by its name, while some misread the copy that the library embeds. That object
    // gets the way back to Unicode instead.
    HPDF_Dict_AddName(font, "Encoding", kEncoding);
    for (const char* key : {"Type", "CMapName", "CIDSystemInfo", "WMode"}) {
        HPDF_Dict_RemoveElement(attr.cmap_stream, key);
    }
    ReplaceContents(attr.cmap_stream, BytesOfText(ToUnicodeMap(uses, 2)));
    HPDF_Dict_Add(font, "ToUnicode", attr.cmap_stream);
    doc.Check();
}

void FinishByteFont(const PdfDocument& doc, HPDF_Font font, const PdfCodeUses& uses) {
    // Readers would take 0xA0 for a space and 0xAD for a hyphen, as the encoding names them.
    HPDF_Dict_Add(font, "ToUnicode", doc.NewStream(BytesOfText(ToUnicodeMap(uses, 1))));
    doc.Check();
}
