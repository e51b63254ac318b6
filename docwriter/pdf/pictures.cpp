#include "docwriter/pdf/pictures.h"

#include "docwriter/pdf/masks.h"
#include "docwriter/pdf/memory_stream.h"

namespace {

[[noreturn]] void RefuseImage() {
    throw PdfError(WRT_NOTHING, "the image cannot be encoded");
}

}  // namespace

void PdfPictures::Require(const KXPBitmap& bitmap) const {
    if (!encoder_.CanEncode(bitmap)) RefuseImage();
}

HPDF_Image PdfPictures::EncodePdfImage(const KXPBitmap& image, const KXPBitmap* mask) {
    const HPDF_Image maskObject = mask ? EncodePdfMask(*mask) : nullptr;
    HPDF_Image& known = images_[{KeyOf(image), maskObject}];
    if (known) return known;
    const HPDF_Image object = doc_.WholeOrEmpty([&] { return Load(image); });
    if (maskObject) HPDF_Image_SetMaskImage(object, maskObject);
    return known = doc_.Checked(object);
}

HPDF_Image PdfPictures::EncodePdfMask(const KXPBitmap& mask) {
    HPDF_Image& known = masks_[KeyOf(mask)];
    if (!known) known = doc_.WholeOrEmpty([&] { return LoadMask(mask); });
    return known;
}

HPDF_Image PdfPictures::Load(const KXPBitmap& image) const {
    const auto encoded = encoder_.Encode(image, IMAGE_PNG);
    if (!encoded) RefuseImage();
    if (encoded->type == IMAGE_JPEG) return doc_.Checked(LoadJpegFromMemory(doc_.get(), encoded->data), WRT_NOTHING);
    const HPDF_Image object = doc_.Checked(LoadPngFromMemory(doc_.get(), encoded->data), WRT_NOTHING);
    doc_.Compress(object);
    return object;
}

HPDF_Image PdfPictures::LoadMask(const KXPBitmap& mask) const {
    const size_t rowSize = RowBytes(mask.width, 1);
    const uint8_t inversion = ShowingBit(mask) ? 0xFF : 0;  // a PDF mask shows through its zeros
    ByteBuffer bits;
    bits.reserve(rowSize * mask.height);
    for (int y = 0; y < mask.height; ++y) {
        for (const uint8_t byte : RowOf(mask, y)) {
            bits.push_back(byte ^ inversion);
        }
    }
    // The library's loader of raw images forgets that rows end on whole bytes.
    const HPDF_Image object = doc_.NewStream(bits);
    object->header.obj_class |= HPDF_OSUBCLASS_XOBJECT;
    HPDF_Dict_AddName(object, "Type", "XObject");
    HPDF_Dict_AddName(object, "Subtype", "Image");
    HPDF_Dict_AddNumber(object, "Width", mask.width);
    HPDF_Dict_AddNumber(object, "Height", mask.height);
    HPDF_Dict_AddNumber(object, "BitsPerComponent", 1);
    HPDF_Dict_AddBoolean(object, "ImageMask", HPDF_TRUE);
    doc_.Compress(object);
    return object;
}
