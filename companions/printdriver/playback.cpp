#include "companions/printdriver/playback.h"

#include "companions/printdriver/blits.h"
#include "companions/printdriver/dc_state.h"
#include "companions/printdriver/pen.h"
#include "companions/printdriver/regions.h"
#include "companions/printdriver/text_records.h"

namespace {

// The record still holds the address that the bitmap had in the program that drew the page, and GDI may follow it.
void PlayAsGreyPen(const Record& record) {
    auto pen = record.As<EMREXTCREATEPEN>();
    pen.offBmi = pen.cbBmi = pen.offBits = pen.cbBits = 0;
    pen.elp.elpBrushStyle = BS_SOLID;
    pen.elp.elpColor = RGB(128, 128, 128);
    record.PlayInstead(pen, record.From(sizeof pen).Rest());
}

void PlayAsLongText(HDC dc, const Record& record) {
    const TextCall call = ReadTextCalls(dc, record).front();
    const auto [left, top, right, bottom] = call.box;
    const EMREXTTEXTOUTW fields{
        .emr = {EMR_EXTTEXTOUTW},
        .iGraphicsMode = static_cast<DWORD>(call.compatibleMode ? GM_COMPATIBLE : GM_ADVANCED),
        .emrtext = {.ptlReference = {Round(call.reference.x), Round(call.reference.y)},
                    .nChars = call.text.size(),
                    .offString = sizeof(EMREXTTEXTOUTW),
                    .fOptions = call.options & (ETO_OPAQUE | ETO_CLIPPED | ETO_GLYPH_INDEX | ETO_RTLREADING),
                    .rcl = {left, top, right, bottom}}};
    record.PlayInstead(fields, BytesAt(call.text.data(), call.text.size() * sizeof(wchar_t)));
}

// GDI would take time that grows with the square of the count of its rectangles. False for a record that removes the
// clip, which GDI is left to play.
bool PlayClipRegion(Surface& surface, const Record& record) {
    ByteReader in = record.From(sizeof(EMR));
    const uint32_t size = in.U32(), mode = in.U32();
    if (size == 0) return false;
    const auto header = in.Get<RGNDATAHEADER>();
    return surface.Clip().Select(in.GetMany<std::vector<RECT>>(header.nCount), mode);
}

}  // namespace

bool MakesPatternedPen(const Record& record) {
    return record.From(offsetof(EMREXTCREATEPEN, elp.elpBrushStyle)).U32() > BS_HATCHED;
}

void Play(Surface& surface, const Record& record, bool inPath) {
    const HDC dc = surface.Dc();
    switch (const DWORD type = record.Type()) {
        // Not every system's GDI takes these for stock objects rather than places in the table. A region is printed
        // without GDI; it is only left out of a backdrop.
        case EMR_DELETEOBJECT:
            if (record.As<EMRDELETEOBJECT>().ihObject & ENHMETA_STOCK_OBJECT) return;
            break;
        case EMR_FILLRGN:
        case EMR_FRAMERGN:
            if (record.As<EMRFILLRGN>().ihBrush & ENHMETA_STOCK_OBJECT) return;
            return PlayRegion(dc, record);
        case EMR_PAINTRGN:
        case EMR_INVERTRGN:
            return PlayRegion(dc, record);
        case EMR_EXTCREATEPEN:
            if (MakesPatternedPen(record)) return PlayAsGreyPen(record);
            break;
        case EMR_HEADER:
            surface.Clip().Begin();
            break;
        case EMR_EXTSELECTCLIPRGN:
            if (PlayClipRegion(surface, record)) return;
            break;
        case EMR_SELECTCLIPPATH:
            surface.Clip().RememberPath();
            break;
        case EMR_INTERSECTCLIPRECT:
        case EMR_EXCLUDECLIPRECT:
            if (inPath) break;
            return surface.Clip().Narrow(record.From(sizeof(EMR)).Get<RECT>(), type == EMR_EXCLUDECLIPRECT);
        case EMR_OFFSETCLIPRGN:
            return surface.Clip().Shift(record.From(sizeof(EMR)).Get<POINT>());
        case EMR_WIDENPATH:
            return WidenPathOf(dc);
        case EMR_MASKBLT:
            return PlayMaskedBlit(record);
        case EMR_TRANSPARENTBLT:
            return PlayKeyedBlit(dc, record);
        case kSmallTextOut:
            return PlayAsLongText(dc, record);
    }
    record.Play();
}
