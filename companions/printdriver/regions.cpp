#include "companions/printdriver/regions.h"

#include "companions/printdriver/dc_state.h"
#include "companions/printdriver/painting.h"

namespace {

UniqueRegion ReadRegion(const Record& record, size_t offset) {
    ByteReader in = record.From(offset);
    return RegionOfBoxes(in.GetMany<std::vector<RECT>>(in.Get<RGNDATAHEADER>().nCount));
}

// Leaves of a region only its rim.
void Hollow(HRGN region, SIZE rim) {
    const UniqueRegion core(CreateRectRgn(0, 0, 0, 0)), moved(CreateRectRgn(0, 0, 0, 0));
    CombineRgn(core.get(), region, nullptr, RGN_COPY);
    for (const POINT shift : {POINT{rim.cx, 0}, POINT{-rim.cx, 0}, POINT{0, rim.cy}, POINT{0, -rim.cy}}) {
        CombineRgn(moved.get(), region, nullptr, RGN_COPY);
        OffsetRgn(moved.get(), shift.x, shift.y);
        CombineRgn(core.get(), core.get(), moved.get(), RGN_AND);
    }
    CombineRgn(region, region, core.get(), RGN_DIFF);
}

template <class Fields>
Outline ShapeOf(const Surface& surface, const Record& record) {
    const UniqueRegion region = ReadRegion(record, offsetof(Fields, RgnData));
    if constexpr (std::is_same_v<Fields, EMRFRAMERGN>) Hollow(region.get(), record.As<Fields>().szlStroke);
    return Transformed(OutlineOf(region.get()), TransformOf(surface.Dc()));
}

template <class Fields>
void PaintWithOwnBrush(Surface& surface, const Record& record) {
    Paint(surface, ShapeOf<Fields>(surface, record), record.Object(record.As<Fields>().ihBrush), false);
}

}  // namespace

void PlayRegion(HDC dc, const Record& record) {
    switch (record.Type()) {
        case EMR_FILLRGN: {
            const auto fields = record.As<EMRFILLRGN>();
            FillRgn(dc, ReadRegion(record, offsetof(EMRFILLRGN, RgnData)).get(),
                    static_cast<HBRUSH>(record.Object(fields.ihBrush)));
            break;
        }
        case EMR_FRAMERGN: {
            const auto fields = record.As<EMRFRAMERGN>();
            FrameRgn(dc, ReadRegion(record, offsetof(EMRFRAMERGN, RgnData)).get(),
                     static_cast<HBRUSH>(record.Object(fields.ihBrush)), fields.szlStroke.cx, fields.szlStroke.cy);
            break;
        }
        case EMR_PAINTRGN:
            PaintRgn(dc, ReadRegion(record, offsetof(EMRPAINTRGN, RgnData)).get());
            break;
        case EMR_INVERTRGN:
            InvertRgn(dc, ReadRegion(record, offsetof(EMRINVERTRGN, RgnData)).get());
            break;
    }
}

bool PrintRegion(Surface& surface, const Record& record) {
    switch (record.Type()) {
        case EMR_FILLRGN:
            PaintWithOwnBrush<EMRFILLRGN>(surface, record);
            break;
        case EMR_FRAMERGN:
            PaintWithOwnBrush<EMRFRAMERGN>(surface, record);
            break;
        case EMR_PAINTRGN:
            Paint(surface, ShapeOf<EMRPAINTRGN>(surface, record), GetCurrentObject(surface.Dc(), OBJ_BRUSH), false);
            break;
        case EMR_INVERTRGN:
            surface.Rasterize(BoundsOf(ShapeOf<EMRINVERTRGN>(surface, record)));
            break;
        default:
            return false;
    }
    return true;
}
