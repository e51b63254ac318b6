#include "companions/printdriver/record_check.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <numeric>
#include <optional>

#include "companions/printdriver/picture.h"
#include "core/bitmap.h"

namespace {

constexpr size_t kAfterBounds = sizeof(EMR) + sizeof(RECTL);
constexpr DWORD kLastRecordType = EMR_CREATECOLORSPACEW;

// GDI reads that much of any header; the pixel format follows in a longer one.
constexpr size_t kShortestHeader = offsetof(ENHMETAHEADER, cbPixelFormat);
constexpr size_t kHeaderWithPixelFormat = offsetof(ENHMETAHEADER, bOpenGL);
// GDI allocates a resized palette's entries without bound.
constexpr DWORD kMostPaletteEntries = 1024;

// The header's count of objects has 16 bits.
constexpr DWORD kMostObjects = 0xFFFF;
// Slot 0 of the table of objects is the metafile's own.
constexpr DWORD kFirstObject = 1;

// Where a record names a place in the table of objects, and whether it may name a stock object instead.
struct ObjectField {
    DWORD type;
    size_t offset;
    bool mayBeStock;
};

constexpr ObjectField kObjectFields[] = {
    {EMR_SELECTOBJECT, sizeof(EMR), true},
    {EMR_DELETEOBJECT, sizeof(EMR), true},
    {EMR_SELECTPALETTE, sizeof(EMR), true},
    {EMR_CREATEPEN, sizeof(EMR), false},
    {EMR_EXTCREATEPEN, sizeof(EMR), false},
    {EMR_CREATEBRUSHINDIRECT, sizeof(EMR), false},
    {EMR_CREATEMONOBRUSH, sizeof(EMR), false},
    {EMR_CREATEDIBPATTERNBRUSHPT, sizeof(EMR), false},
    {EMR_EXTCREATEFONTINDIRECTW, sizeof(EMR), false},
    {EMR_CREATEPALETTE, sizeof(EMR), false},
    {EMR_SETPALETTEENTRIES, sizeof(EMR), false},
    {EMR_RESIZEPALETTE, sizeof(EMR), false},
    {EMR_CREATECOLORSPACE, sizeof(EMR), false},
    {EMR_CREATECOLORSPACEW, sizeof(EMR), false},
    {EMR_SETCOLORSPACE, sizeof(EMR), false},
    {EMR_DELETECOLORSPACE, sizeof(EMR), false},
    {EMR_FILLRGN, offsetof(EMRFILLRGN, ihBrush), true},
    {EMR_FRAMERGN, offsetof(EMRFRAMERGN, ihBrush), true},
};

const ObjectField* ObjectFieldOf(DWORD type) {
    const auto field = std::ranges::find(kObjectFields, type, &ObjectField::type);
    return field == std::end(kObjectFields) ? nullptr : field;
}

// The place in the table that a record needs, when it needs one that a table can have.
std::optional<DWORD> PlaceNeededBy(Bytes record) {
    ByteReader in(record);
    const ObjectField* field = ObjectFieldOf(in.Get<EMR>().iType);
    if (!field || record.size() < field->offset + sizeof(DWORD)) return std::nullopt;
    const DWORD index = ByteReader(record.subspan(field->offset)).U32();
    if (field->mayBeStock && index & ENHMETA_STOCK_OBJECT) return std::nullopt;
    if (index < kFirstObject || index >= kMostObjects) return std::nullopt;
    return index;
}

void Mend(DWORD& field, DWORD value, std::vector<std::string>& mended, const std::string& what) {
    if (field == value) return;
    field = value;
    mended.push_back(what);
}

// A description or a pixel format that lies outside the header is dropped.
void MendInsideHeader(DWORD& count, DWORD& offset, size_t unit, std::vector<std::string>& mended,
                      const std::string& what, DWORD headerSize) {
    if (count == 0 || (offset >= kShortestHeader && uint64_t{offset} + uint64_t{count} * unit <= headerSize)) return;
    count = offset = 0;
    mended.push_back(what + ", which lies outside the header");
}

struct Frame {
    DWORD records = 0;
    DWORD objects = kFirstObject;
    size_t end = 0;  // of the end record
    size_t endRecord = 0;
};

// Up to the first end record: GDI plays on to the length that the header gives, and a record of no size after the
// end would have it play the same record for ever.
Frame WalkRecords(Bytes file) {
    Frame frame;
    ByteReader in(file);
    for (DWORD type = 0; type != EMR_EOF; ++frame.records) {
        const auto fault = [&](const std::string& what) {
            return Malformed("record " + std::to_string(frame.records + 1) + " " + what);
        };
        if (in.Left() < sizeof(EMR)) throw Malformed("the file ends before its last record");
        const EMR emr = ByteReader(in.Rest()).Get<EMR>();
        if (emr.nSize < sizeof(EMR) || emr.nSize % sizeof(DWORD)) {
            throw fault("has a size of " + std::to_string(emr.nSize) + " bytes");
        }
        if (emr.nSize > in.Left()) throw fault("goes past the end of the file");
        frame.endRecord = file.size() - in.Left();
        const Bytes record = in.Take(emr.nSize);
        if (const auto place = PlaceNeededBy(record)) frame.objects = std::max(frame.objects, *place + 1);
        type = emr.iType;
    }
    frame.end = file.size() - in.Left();
    return frame;
}

// GDI reads a palette at the end without looking at the record's size.
void MendEnd(ByteBuffer& file, Frame& frame, std::vector<std::string>& mended) {
    EMREOF end{};
    const Bytes record = Bytes(file).subspan(frame.endRecord, frame.end - frame.endRecord);
    std::memcpy(&end, record.data(), std::min(record.size(), sizeof end));
    const bool palette = end.nPalEntries > 0;
    const bool fits = record.size() >= sizeof end &&
                      (!palette || (end.offPalEntries >= offsetof(EMREOF, nSizeLast) &&
                                    uint64_t{end.offPalEntries} + uint64_t{end.nPalEntries} * sizeof(PALETTEENTRY) <=
                                        record.size() - sizeof(DWORD)));
    if (fits) return;
    end = {.emr = {EMR_EOF, sizeof end},
           .nPalEntries = 0,
           .offPalEntries = offsetof(EMREOF, nSizeLast),
           .nSizeLast = sizeof end};
    file.resize(frame.endRecord);
    file.insert(file.end(), BytesOf(end).begin(), BytesOf(end).end());
    frame.end = file.size();
    mended.push_back("its end record, which is made anew without a palette");
}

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

void CheckObject(const Record& record, const ObjectField& field) {
    const DWORD index = record.From(field.offset).U32();
    if (!record.HasPlaceFor(index) && !(field.mayBeStock && index & ENHMETA_STOCK_OBJECT)) {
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

// GDI takes the stored size of a region for the size of its buffer, and the header's own size for where its
// rectangles begin. Without a region a clip is removed.
template <class Fields>
void CheckRegion(const Record& record, bool mayBeNone = false) {
    const uint32_t size = record.From(offsetof(Fields, cbRgnData)).U32();
    if (mayBeNone && size == 0) return;
    ByteReader region(record.Part(offsetof(Fields, RgnData), size));
    const auto header = region.Get<RGNDATAHEADER>();
    if (header.dwSize != sizeof header || header.iType != RDH_RECTANGLES) throw Malformed("a region is not valid");
    region.Take(header.nCount, sizeof(RECT));
}

void CheckSavedLevel(const Record& record) {
    if (record.As<EMRRESTOREDC>().iRelative < -kMostSavedStates) throw Malformed("there is no such saved state");
}

void CheckPaletteSize(const Record& record) {
    if (record.As<EMRRESIZEPALETTE>().cEntries > kMostPaletteEntries)
        throw Malformed("the palette's size is not valid");
}

// A transform that is not finite makes every coordinate after it meaningless, to GDI and to the page alike.
void CheckTransform(const Record& record) {
    ByteReader in = record.From(sizeof(EMR));
    for (const uint32_t element : in.GetMany<std::vector<uint32_t>>(sizeof(XFORM) / sizeof(FLOAT))) {
        if (!std::isfinite(std::bit_cast<FLOAT>(element))) throw Malformed("its transform is not finite");
    }
}

// GDI negates and multiplies extents in 32 bits, and divides by the scale's denominators.
void CheckExtent(const Record& record) {
    const auto extent = record.From(sizeof(EMR)).Get<SIZEL>();
    if (extent.cx == INT_MIN || extent.cy == INT_MIN) throw Malformed("its extent is not valid");
}

void CheckScale(const Record& record) {
    const auto scale = record.As<EMRSCALEVIEWPORTEXTEX>();
    if (scale.xDenom == 0 || scale.yDenom == 0) throw Malformed("its scale divides by zero");
}

// GDI takes the magnitude of each, which the most negative number has not.
void CheckFontSize(const Record& record) {
    const auto font = record.From(offsetof(EMREXTCREATEFONTINDIRECTW, elfw)).Get<LOGFONTW>();
    if (font.lfHeight == INT_MIN || font.lfWidth == INT_MIN) throw Malformed("the font's size is not valid");
}

// GDI copies the source into a section made from its header, without asking whether it could make one, or whether the
// bits fit in it.
void CheckBlendSource(const Record& record) {
    const auto blend = record.As<EMRALPHABLEND>();
    if (blend.iUsageSrc != DIB_RGB_COLORS && blend.iUsageSrc != DIB_PAL_COLORS) {
        throw Malformed("its bitmap's colours are not valid");
    }
    if (blend.cbBmiSrc == 0) return;
    const auto header = ReadHeader({record.Part(blend.offBmiSrc, blend.cbBmiSrc),
                                    record.Part(blend.offBitsSrc, blend.cbBitsSrc), blend.iUsageSrc});
    // Masks of colours are no table of the palette's entries.
    const bool fields = header.biCompression == BI_BITFIELDS && (header.biBitCount == 16 || header.biBitCount == 32) &&
                        blend.iUsageSrc == DIB_RGB_COLORS;
    if ((header.biCompression != BI_RGB && !fields) || !IsDrawnDepth(header.biBitCount) ||
        blend.cbBitsSrc > DibStride(header.biWidth, header.biBitCount) * std::abs(int64_t{header.biHeight})) {
        throw Malformed("its bitmap is of a kind that the system cannot blend");
    }
}

}  // namespace

std::vector<std::string> MendFrame(ByteBuffer& file) {
    ENHMETAHEADER header{};
    std::memcpy(&header, file.data(), std::min(file.size(), kShortestHeader));
    if (file.size() < kShortestHeader || header.iType != EMR_HEADER || header.dSignature != ENHMETA_SIGNATURE) {
        throw Malformed("the file is not an enhanced metafile");
    }
    Frame frame;
    try {
        if (header.nSize < kShortestHeader) throw Malformed("its header is too short");
        frame = WalkRecords(file);
    } catch (const Malformed& fault) {
        throw Malformed(std::string("the metafile is damaged: ") + fault.what());
    }

    std::vector<std::string> mended;
    MendEnd(file, frame, mended);
    if (header.nBytes > frame.end) {
        mended.push_back("its end: what follows its end record is left out");
    } else {
        if (header.nBytes < frame.end) mended.push_back("its length, which ends before its end record");
        Mend(header.nRecords, frame.records, mended, "its count of records");
    }
    header.nBytes = frame.end;
    header.nRecords = frame.records;
    file.resize(frame.end);
    if (header.nHandles < frame.objects) {
        mended.push_back("its count of objects (" + std::to_string(header.nHandles) + ", where its records use " +
                         std::to_string(frame.objects) + ")");
        header.nHandles = frame.objects;
    }
    MendInsideHeader(header.nDescription, header.offDescription, sizeof(wchar_t), mended, "its description",
                     header.nSize);
    const size_t headerSize = std::min<size_t>(header.nSize, sizeof header);
    if (headerSize >= kHeaderWithPixelFormat) {
        MendInsideHeader(header.cbPixelFormat, header.offPixelFormat, 1, mended, "its pixel format", header.nSize);
    }
    const DWORD palette = ByteReader(Bytes(file).subspan(frame.endRecord + offsetof(EMREOF, nPalEntries))).U32();
    Mend(header.nPalEntries, palette, mended, "its count of palette entries");
    std::memcpy(file.data(), &header, headerSize);
    return mended;
}

void CheckRecord(const Record& record) {
    const DWORD type = record.Type();
    if (type == 0 || type > kLastRecordType) throw Malformed("that type is unknown");
    if (const ObjectField* field = ObjectFieldOf(type)) CheckObject(record, *field);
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
            return CheckRegion<EMREXTSELECTCLIPRGN>(record, true);
        case EMR_FILLRGN:
            return CheckRegion<EMRFILLRGN>(record);
        case EMR_FRAMERGN:
            return CheckRegion<EMRFRAMERGN>(record);
        case EMR_INVERTRGN:
        case EMR_PAINTRGN:
            return CheckRegion<EMRINVERTRGN>(record);
        case EMR_RESTOREDC:
            return CheckSavedLevel(record);
        case EMR_CREATEBRUSHINDIRECT:
            return CheckBrush(record);
        case EMR_CREATEMONOBRUSH:
        case EMR_CREATEDIBPATTERNBRUSHPT:
            return CheckPattern(record);
        case EMR_EXTCREATEPEN:
            return CheckDashes(record);
        case EMR_CREATEPALETTE:
            return CheckPalette(record);
        case EMR_SETPALETTEENTRIES:
            return CheckPaletteEntries(record);
        case EMR_RESIZEPALETTE:
            return CheckPaletteSize(record);
        case EMR_SETWORLDTRANSFORM:
        case EMR_MODIFYWORLDTRANSFORM:
            return CheckTransform(record);
        case EMR_SETWINDOWEXTEX:
        case EMR_SETVIEWPORTEXTEX:
            return CheckExtent(record);
        case EMR_SCALEWINDOWEXTEX:
        case EMR_SCALEVIEWPORTEXTEX:
            return CheckScale(record);
        case EMR_EXTCREATEFONTINDIRECTW:
            return CheckFontSize(record);
        case EMR_ALPHABLEND:
            return CheckBlendSource(record);
    }
}
