// The image objects of a document. Each is encoded and stored once, however often it is drawn.
#pragma once

#include <map>

#include "docwriter/image_encoder.h"
#include "docwriter/pdf/document.h"
#include "docwriter/picture_key.h"

// Its operations throw PdfError.
class PdfPictures {
public:
    PdfPictures(const PdfDocument& doc, const ImageEncoder& encoder) : doc_(doc), encoder_(encoder) {}

    // Refuses a bitmap from outside that cannot become an image. The other operations rely on it.
    void Require(const KXPBitmap& bitmap) const;

    // A mask is a part of the image object, so a picture has an object for each mask that it is drawn with.
    HPDF_Image EncodePdfImage(const KXPBitmap& image, const KXPBitmap* mask = nullptr);

    // Drawn on its own, it paints the fill colour.
    HPDF_Image EncodePdfMask(const KXPBitmap& mask);

private:
    HPDF_Image Load(const KXPBitmap& image) const;
    HPDF_Image LoadMask(const KXPBitmap& mask) const;

    const PdfDocument& doc_;
    const ImageEncoder& encoder_;
    std::map<std::pair<PictureKey, HPDF_Image>, HPDF_Image> images_;  // by picture and mask
    std::map<PictureKey, HPDF_Image> masks_;
};
