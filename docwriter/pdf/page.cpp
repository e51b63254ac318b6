#include "docwriter/pdf/page.h"

#include <hpdf_conf.h>

#include <algorithm>
#include <cmath>

#include "core/path.h"
#include "docwriter/pdf/memory_stream.h"
#include "docwriter/writer.h"

// The library's headers leave it out.
extern "C" HPDF_STATUS HPDF_MemStream_WriteFunc(HPDF_Stream stream, const HPDF_BYTE* bytes, HPDF_UINT size);

namespace {

constexpr double kPointsPerInch = 72;
constexpr double kMinPageSide = 3;
constexpr double kMaxPageSide = 14400;

// The library cuts larger numbers down to this.
constexpr double kMaxNumber = HPDF_LIMIT_MAX_REAL;

constexpr HPDF_UINT32 kObjectNumberBits = 0x00FFFFFF;

bool IsWinding(const KXPPath& path) {
    return path.flags & KXP_PATH_WINDING;
}

HPDF_RGBColor RgbOf(COLORREF colour) {
    return {GetRValue(colour) / 255.f, GetGValue(colour) / 255.f, GetBValue(colour) / 255.f};
}

std::string NumberOf(HPDF_Image image) {
    return std::to_string(image->header.obj_id & kObjectNumberBits);
}

// A write fails when memory runs out, perhaps in the middle of an operator, and the library would crash on the next.
// So the page takes nothing more after that.
HPDF_STATUS WriteUntilFailure(HPDF_Stream contents, const HPDF_BYTE* bytes, HPDF_UINT size) {
    const HPDF_STATUS status = HPDF_MemStream_WriteFunc(contents, bytes, size);
    if (status != HPDF_OK) contents->write_fn = nullptr;
    return status;
}

using ImageSet = std::set<HPDF_Image>;

// The library's own dictionaries end at 4,095 entries, and it searches them for every image that is drawn. This one
// writes its entries from a set.
ImageSet* AddImageResources(const PdfDocument& doc, HPDF_Page page) {
    auto images = std::make_unique<ImageSet>();
    const HPDF_Dict names = doc.Checked(HPDF_Dict_New(page->mmgr));
    names->attr = images.release();
    names->free_fn = [](HPDF_Dict dict) { delete static_cast<ImageSet*>(dict->attr); };
    names->write_fn = [](HPDF_Dict dict, HPDF_Stream out) {
        return AsCallback(out, [&] {
            std::string entries;
            for (const HPDF_Image image : *static_cast<ImageSet*>(dict->attr)) {
                entries += "/X" + NumberOf(image) + " " + NumberOf(image) + " 0 R\n";
            }
            return HPDF_Stream_WriteStr(out, entries.c_str());
        });
    };
    HPDF_Dict_Add(static_cast<HPDF_Dict>(HPDF_Dict_GetItem(page, "Resources", HPDF_OCLASS_DICT)), "XObject", names);
    doc.Check();
    return static_cast<ImageSet*>(names->attr);
}

}  // namespace

class PdfPage::PathSink {
public:
    explicit PathSink(const PdfPage& page) : page_(page) {}

    void Rectangle(const RECT& box) {
        // Sides far off the page are brought nearer, so that the distance between them is a number to write.
        const auto corner = [&](LONG x, LONG y) {
            const auto limited = [](double value) { return std::clamp(value, -kMaxNumber / 2, kMaxNumber / 2); };
            const PdfVector place = page_.PlaceOf(x, y);
            return PdfVector{limited(place.x), limited(place.y)};
        };
        const PdfVector from = corner(box.left, box.bottom);
        const PdfVector to = corner(box.right, box.top);
        HPDF_Page_Rectangle(page_.get(), from.x, from.y, to.x - from.x, to.y - from.y);
    }

    void Ellipse(const RECT& box) {
        const Extent extent = ExtentOf(box);
        const PdfVector radii = page_.DistanceOf(extent.width / 2, extent.height / 2);
        const PdfVector centre = page_.PlaceOf(extent.left, extent.top) + radii;
        HPDF_Page_Ellipse(page_.get(), centre.x, centre.y, std::abs(radii.x), std::abs(radii.y));
        Close();
    }

    void MoveTo(POINT point) { HPDF_Page_MoveTo(page_.get(), Place(point).x, Place(point).y); }
    void LineTo(POINT point) { HPDF_Page_LineTo(page_.get(), Place(point).x, Place(point).y); }

    void CurveTo(POINT first, POINT second, POINT end) {
        HPDF_Page_CurveTo(page_.get(), Place(first).x, Place(first).y, Place(second).x, Place(second).y, Place(end).x,
                          Place(end).y);
    }

    void Close() { HPDF_Page_ClosePath(page_.get()); }

private:
    PdfVector Place(POINT point) const { return page_.PlaceOf(point.x, point.y); }

    const PdfPage& page_;
};

PdfPage::SavedState::~SavedState() {
    // Only a failure leaves a path or a text open.
    if (HPDF_Page_GetGMode(page_) == HPDF_GMODE_TEXT_OBJECT) HPDF_Page_EndText(page_);
    if (HPDF_Page_GetGMode(page_) != HPDF_GMODE_PAGE_DESCRIPTION) HPDF_Page_EndPath(page_);
    HPDF_Page_GRestore(page_);
}

PdfPage::PdfPage(const PdfDocument& doc, const KXPPageInfo& info) : doc_(doc) {
    if (info.dpiX == 0 || info.dpiY == 0) throw PdfError(WRT_FAILED, "the page has no resolution");
    page_ = doc.Checked(HPDF_AddPage(doc.get()), WRT_FAILED);
    Contents()->stream->write_fn = WriteUntilFailure;
    SetSize(info);
    doc.Check(WRT_FAILED);
}

void PdfPage::SetSize(const KXPPageInfo& info) {
    const auto side = [](uint32_t units) { return static_cast<LONG>(std::min<uint32_t>(units, LONG_MAX)); };
    bounds_ = {0, 0, side(info.width), side(info.height)};
    pointsPerUnit_ = {kPointsPerInch / info.dpiX, kPointsPerInch / info.dpiY};

    // A banner that is longer than a page may be is measured in a larger unit than the point.
    const double longest = std::max(info.width * pointsPerUnit_.x, info.height * pointsPerUnit_.y);
    const bool isBanner = longest > kMaxPageSide;
    if (isBanner) {
        const double unit = std::ceil(longest / kMaxPageSide);
        pointsPerUnit_ = pointsPerUnit_ * (1 / unit);
        HPDF_Dict_AddReal(page_, "UserUnit", std::min(unit, kMaxNumber));
        doc_.get()->pdf_version = HPDF_VER_16;
    }
    const auto allowed = [](double length) { return std::clamp(length, kMinPageSide, kMaxPageSide); };
    const double height = info.height * pointsPerUnit_.y;
    // A page too small for the library grows below its contents. A banner whose short side only its unit made too
    // short keeps its contents where its own height puts them, on the foot of the page.
    height_ = isBanner ? height : allowed(height);
    HPDF_Page_SetWidth(page_, allowed(info.width * pointsPerUnit_.x));
    HPDF_Page_SetHeight(page_, allowed(height));
}

void PdfPage::Finish() {
    const bool isWhole = Contents()->stream->write_fn != nullptr;
    doc_.Compress(Contents());
    Guarded(false, [&] { return Compact(); });
    if (!isWhole) throw PdfError(WRT_UNSUPPORTED, "the page is cut short");
}

// A finished page keeps only what the file will have of it: its dictionary, written out now as it would be at the
// end. The library's own record of the page, with its drawing state and its resources, would stay until the job ends.
bool PdfPage::Compact() {
    // Failing, it leaves the page as it was, and no error in the library.
    const auto failed = [&] {
        HPDF_ResetError(doc_.get());
        return false;
    };
    const UniquePdfStream out(HPDF_MemStream_New(page_->mmgr, HPDF_STREAM_BUF_SIZ));
    if (!out) return failed();
    for (HPDF_UINT i = 0; i < page_->list->count; ++i) {
        const auto element = static_cast<HPDF_DictElement>(HPDF_List_ItemAt(page_->list, i));
        if (static_cast<HPDF_Obj_Header*>(element->value)->obj_id & HPDF_OTYPE_HIDDEN) continue;
        HPDF_Stream_WriteEscapeName(out.get(), element->key);
        HPDF_Stream_WriteChar(out.get(), ' ');
        HPDF_Obj_Write(element->value, out.get(), nullptr);
        HPDF_Stream_WriteStr(out.get(), "\012");
    }
    auto written = std::make_unique<std::string>(out->size, '\0');
    HPDF_UINT size = out->size;
    HPDF_Stream_Seek(out.get(), 0, HPDF_SEEK_SET);
    HPDF_Stream_Read(out.get(), reinterpret_cast<HPDF_BYTE*>(written->data()), &size);
    if (HPDF_GetError(doc_.get()) != HPDF_OK || size != written->size()) return failed();

    for (HPDF_UINT i = 0; i < page_->list->count; ++i) {
        const auto element = static_cast<HPDF_DictElement>(HPDF_List_ItemAt(page_->list, i));
        HPDF_Obj_Free(page_->mmgr, element->value);
        HPDF_FreeMem(page_->mmgr, element);
    }
    HPDF_List_Clear(page_->list);
    const auto attr = static_cast<HPDF_PageAttr>(page_->attr);
    HPDF_GState_Free(page_->mmgr, attr->gstate);
    HPDF_FreeMem(page_->mmgr, attr);

    page_->attr = written.release();
    page_->before_write_fn = nullptr;
    page_->free_fn = [](HPDF_Dict page) { delete static_cast<std::string*>(page->attr); };
    page_->write_fn = [](HPDF_Dict page, HPDF_Stream stream) {
        const auto& entries = *static_cast<const std::string*>(page->attr);
        return HPDF_Stream_Write(stream, reinterpret_cast<const HPDF_BYTE*>(entries.data()), entries.size());
    };
    page_ = nullptr;
    return true;
}

void PdfPage::SetFillColour(COLORREF colour) {
    const auto [red, green, blue] = RgbOf(colour);
    HPDF_Page_SetRGBFill(page_, red, green, blue);
}

void PdfPage::SetLine(COLORREF colour, double width) {
    const auto [red, green, blue] = RgbOf(colour);
    HPDF_Page_SetRGBStroke(page_, red, green, blue);
    HPDF_Page_SetLineWidth(page_, width);
    HPDF_Page_SetLineJoin(page_, HPDF_ROUND_JOIN);  // as GDI's pens
}

double PdfPage::LineWidthOf(double units) const {
    return units * std::max(pointsPerUnit_.x, pointsPerUnit_.y);
}

void PdfPage::SetBlendMode(HPDF_BlendMode mode) {
    if (mode == HPDF_BM_NORMAL) return;
    if (mode != HPDF_BM_MULTIPLY && !hasPaper_) LayPaper();
    if (!blendStates_[mode]) {
        HPDF_PDFVer& version = doc_.get()->pdf_version;
        const HPDF_PDFVer needed = std::max(version, HPDF_VER_14);
        blendStates_[mode] = doc_.Checked(HPDF_CreateExtGState(doc_.get()));
        version = needed;  // the library sets 1.4, even over a later one
        HPDF_ExtGState_SetBlendMode(blendStates_[mode], mode);
    }
    HPDF_Page_SetExtGState(page_, blendStates_[mode]);
}

// A blank page is not white but empty, and blending onto nothing gives the ink's own colour. This puts white under
// all that the page holds.
void PdfPage::LayPaper() {
    const HPDF_Dict paper = doc_.NewStream(BytesOfText("q 1 g 0 0 14400 14400 re f Q\n"));
    const HPDF_Array layers = doc_.Checked(HPDF_Array_New(page_->mmgr));
    HPDF_Array_Add(layers, paper);
    HPDF_Array_Add(layers, Contents());
    doc_.Check();
    HPDF_Dict_Add(page_, "Contents", layers);
    hasPaper_ = true;
}

void PdfPage::Clip(const KXPPath* clip) {
    if (!IsClipped(clip)) return;
    PdfBuildPath(*clip);
    IsWinding(*clip) ? HPDF_Page_Clip(page_) : HPDF_Page_Eoclip(page_);
    HPDF_Page_EndPath(page_);
}

void PdfPage::Clip(const RECT& box) {
    Clip(OwnedPath::Box(box).get());
}

void PdfPage::PdfBuildPath(const KXPPath& path) {
    WalkPath(path, PathSink(*this));
    // Without points there is no path to paint or to clip with. This one encloses nothing.
    if (HPDF_Page_GetGMode(page_) != HPDF_GMODE_PATH_OBJECT) HPDF_Page_Rectangle(page_, -kMaxNumber, -kMaxNumber, 0, 0);
}

void PdfPage::Fill(const KXPPath& path) {
    PdfBuildPath(path);
    IsWinding(path) ? HPDF_Page_Fill(page_) : HPDF_Page_Eofill(page_);
}

void PdfPage::PdfDrawImageAt(HPDF_Image image, const Extent& extent) {
    const std::string command = NameOf(image) + " Do\n";
    const PdfVector corner = PlaceOf(extent.left, extent.top + extent.height);
    const PdfVector size = DistanceOf(extent.width, -extent.height);

    const SavedState saved(*this);
    // All of a picture is vast when a few of its pixels fill the page. Its numbers are then written as products.
    const double largest = std::max({std::abs(corner.x), std::abs(corner.y), std::abs(size.x), std::abs(size.y)});
    const double factor = std::max(std::ceil(largest / kMaxNumber), 1.0);
    if (factor > 1) HPDF_Page_Concat(page_, factor, 0, 0, factor, 0, 0);
    HPDF_Page_Concat(page_, size.x / factor, 0, 0, size.y / factor, corner.x / factor, corner.y / factor);
    HPDF_Stream_WriteStr(Contents()->stream, command.c_str());
}

std::string PdfPage::NameOf(HPDF_Image image) {
    if (!images_) images_ = AddImageResources(doc_, page_);
    images_->insert(image);
    return "/X" + NumberOf(image);
}
