// Drivers draw through a mask in three steps: XOR the colour or the image, AND the mask, XOR the same again. PDF
// cannot do that exactly, so the steps are held until the last one comes, and the result is drawn in their place.
#pragma once

#include "core/path.h"
#include "docwriter/pdf/painter.h"

// One step: a path that is filled, or an image.
struct PdfPendingOp {
    static PdfPendingOp OfPath(const KXPPath& path, const KXPPath* clip, const KXPBrush& brush, const POINT* origin);
    static PdfPendingOp OfImage(const KXPBitmap& image, const KXPPath* clip, const KXPBltPos& position);

    std::optional<OwnedPath> path;
    std::optional<OwnedBitmap> bitmap;  // the image, or the pattern of the path
    COLORREF colour = 0;                // of a path without a pattern
    KXPBltPos position{};               // of an image
    POINT origin{};                     // of the pattern
    OwnedPath clip;
};

class PdfMaskMerge {
public:
    explicit PdfMaskMerge(PdfPainter& painter) : painter_(painter) {}

    // An XOR step ends the merge that the same step began, or else starts one. A path's brush is solid.
    void Xor(PdfPendingOp step);
    void And(PdfPendingOp step);

    // Something else is to be drawn, so the merge will not end: draws the held steps one by one, as they came.
    void Flush();

private:
    void Draw(const PdfPendingOp& step, RasterOp op);
    void DrawThrough(const PdfPendingOp& ink, const PdfPendingOp& mask);
    void PdfDrawPendingPath(const PdfPendingOp& ink, const PdfPendingOp& mask);
    void PdfDrawPendingImage(const PdfPendingOp& ink, const PdfPendingOp& mask);

    PdfPainter& painter_;
    std::vector<PdfPendingOp> steps_;  // an XOR step, then the masks
};
