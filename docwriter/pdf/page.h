// A page of a PDF document, drawn on in page units.
#pragma once

#include <set>

#include "docwriter/pdf/document.h"
#include "docwriter/pdf/masks.h"

// A place or a distance in points; y grows upwards.
struct PdfVector {
    double x;
    double y;

    PdfVector operator+(PdfVector other) const { return {x + other.x, y + other.y}; }
    PdfVector operator*(double factor) const { return {x * factor, y * factor}; }
};

// Failures of the drawing operations are left in the document, for its Check.
class PdfPage : Pinned {
public:
    // What is set while it lives (clip, colours, blend mode, font) ends with it.
    class SavedState : Pinned {
    public:
        explicit SavedState(const PdfPage& page) : page_(page.get()) { HPDF_Page_GSave(page_); }
        ~SavedState();

    private:
        HPDF_Page page_;
    };

    // Adds the page to the document. Throws PdfError.
    PdfPage(const PdfDocument& doc, const KXPPageInfo& info);

    // Nothing can be drawn afterwards, nor anything asked. Throws PdfError.
    void Finish();

    HPDF_Page get() const { return page_; }
    HPDF_Dict Contents() const { return static_cast<HPDF_PageAttr>(page_->attr)->contents; }
    RECT Bounds() const { return bounds_; }

    PdfVector PlaceOf(double x, double y) const { return PdfVector{0, height_} + DistanceOf(x, y); }
    PdfVector DistanceOf(double dx, double dy) const { return {dx * pointsPerUnit_.x, -dy * pointsPerUnit_.y}; }

    void SetFillColour(COLORREF colour);
    // The width is in points.
    void SetLine(COLORREF colour, double width);
    // The width in points of a line so many page units wide. A viewer draws one of none as thin as it can, which is
    // never thicker than a pixel of its device and never gone.
    double LineWidthOf(double units) const;
    void SetBlendMode(HPDF_BlendMode mode);

    // A missing clip, or one without figures, changes nothing.
    void Clip(const KXPPath* clip);
    void Clip(const RECT& box);

    // The path is one of the library's painting operators away from being drawn.
    void PdfBuildPath(const KXPPath& path);
    void Fill(const KXPPath& path);

    void PdfDrawImageAt(HPDF_Image image, const Extent& extent);

private:
    class PathSink;

    void SetSize(const KXPPageInfo& info);
    bool Compact();
    void LayPaper();
    std::string NameOf(HPDF_Image image);

    const PdfDocument& doc_;
    HPDF_Page page_;
    RECT bounds_;
    PdfVector pointsPerUnit_;
    double height_;
    bool hasPaper_ = false;
    HPDF_ExtGState blendStates_[HPDF_BM_EOF] = {};
    std::set<HPDF_Image>* images_ = nullptr;  // owned by the page's resources
};
