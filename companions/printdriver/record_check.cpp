#include "companions/printdriver/record_check.h"

#include <numeric>

#include "companions/printdriver/picture.h"

namespace {

constexpr size_t kAfterBounds = sizeof(EMR) + sizeof(RECTL);
constexpr LONG kMaxSavedLevels = 1 << 20;
constexpr DWORD kLastRecordType = EMR_CREATECOLORSPACEW;

void CheckPoints(const Record& record, size_t bytesForEach) {
    ByteReader in = record.From(kAfterBounds);
    in.Take(in.U32(), bytesForEach);
}

void CheckFigures(const Record& record, size_t pointSize) {
    ByteReader in = record.From(kAfterBounds);
    const uint32_t figureCount = in.U32();
    const uint32_t pointCount = in.U32();
    const auto counts = in.GetMany<std::vector<uint32_t>>(figureCount);
    if (std::accumulate(counts.begin(), counts.end(), uint64_t{0}) > pointCount) {
        throw Malformed("its figures have too many points");
    }
    in.Take(pointCount, pointSize);
}

// The index of its object is the first field of such a record.
void CheckObject(const Record& record, bool mayBeStock = false) {
    const DWORD index = record.From(sizeof(EMR)).U32();
    if (!record.HasPlaceFor(index) && !(mayBeStock && index & ENHMETA_STOCK_OBJECT)) {
        throw Malformed("there is no such object");
    }
}

// For the other styles GDI would take a field of the record for an address.
void CheckBrush(const Record& record) {
    if (record.As<EMRCREATEBRUSHINDIRECT>().lb.lbStyle > BS_HATCHED) throw Malformed("the brush's style is not valid");
}

// Both kinds of pattern brush have the same fields.
void CheckPattern(const Record& record) {
    const auto brush = record.As<EMRCREATEMONOBRUSH>();
    ReadHeader({record.Part(brush.offBmi, brush.cbBmi), record.Part(brush.offBits, brush.cbBits), brush.iUsage});
}

void CheckDashes(const Record& record) {
    ByteReader in = record.From(offsetof(EMREXTCREATEPEN, elp.elpNumEntries));
    in.Take(in.U32(), sizeof(DWORD));
}

void CheckPalette(const Record& record) {
    ByteReader in = record.From(offsetof(EMRCREATEPALETTE, lgpl.palNumEntries));
    in.Take(in.U16(), sizeof(PALETTEENTRY));
}

void CheckPaletteEntries(const Record& record) {
    ByteReader in = record.From(offsetof(EMRSETPALETTEENTRIES, cEntries));
    in.Take(in.U32(), sizeof(PALETTEENTRY));
}

// A record without a region removes the clip.
void CheckClip(const Record& record) {
    ByteReader in = record.From(offsetof(EMREXTSELECTCLIPRGN, RgnData));
    if (in.Left() >= sizeof(RGNDATAHEADER)) in.Take(in.Get<RGNDATAHEADER>().nCount, sizeof(RECT));
}

void CheckSavedLevel(const Record& record) {
    if (record.As<EMRRESTOREDC>().iRelative < -kMaxSavedLevels) throw Malformed("there is no such saved state");
}

}  // namespace

void CheckRecord(const Record& record) {
    const DWORD type = record.Type();
    if (type == 0 || type > kLastRecordType) throw Malformed("that type is unknown");
    if (type >= EMR_POLYBEZIER && type <= EMR_POLYLINETO) return CheckPoints(record, sizeof(POINTL));
    if (type >= EMR_POLYBEZIER16 && type <= EMR_POLYLINETO16) return CheckPoints(record, sizeof(POINTS));
    switch (type) {
        case EMR_POLYDRAW:
            return CheckPoints(record, sizeof(POINTL) + sizeof(BYTE));
        case EMR_POLYDRAW16:
            return CheckPoints(record, sizeof(POINTS) + sizeof(BYTE));
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYGON:
            return CheckFigures(record, sizeof(POINTL));
        case EMR_POLYPOLYLINE16:
        case EMR_POLYPOLYGON16:
            return CheckFigures(record, sizeof(POINTS));
        case EMR_EXTSELECTCLIPRGN:
            return CheckClip(record);
        case EMR_RESTOREDC:
            return CheckSavedLevel(record);
        case EMR_SELECTOBJECT:
        case EMR_SELECTPALETTE:
        case EMR_DELETEOBJECT:
            return CheckObject(record, true);
        case EMR_CREATEBRUSHINDIRECT:
            CheckBrush(record);
            return CheckObject(record);
        case EMR_CREATEPEN:
        case EMR_EXTCREATEFONTINDIRECTW:
        case EMR_RESIZEPALETTE:
        case EMR_CREATECOLORSPACE:
        case EMR_CREATECOLORSPACEW:
        case EMR_DELETECOLORSPACE:
            return CheckObject(record);
        case EMR_CREATEMONOBRUSH:
        case EMR_CREATEDIBPATTERNBRUSHPT:
            CheckPattern(record);
            return CheckObject(record);
        case EMR_EXTCREATEPEN:
            CheckDashes(record);
            return CheckObject(record);
        case EMR_CREATEPALETTE:
            CheckPalette(record);
            return CheckObject(record);
        case EMR_SETPALETTEENTRIES:
            CheckPaletteEntries(record);
            return CheckObject(record);
    }
}
