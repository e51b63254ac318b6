#include "tests/docwriter/written_document.h"

#include "tests/support/files.h"

namespace {

constexpr wchar_t kPath[] = L"page.ovdf";

template <class Pointer>
auto& Required(const Pointer& pointer, const char* what) {
    if (!pointer) throw std::runtime_error(std::string("the document lacks ") + what);
    return *pointer;
}

}  // namespace

WrittenDocument::WrittenDocument(const std::wstring& path) : bytes_(LoadFile(path)) {
    if (!file_.Load(stream_)) throw std::runtime_error("the document does not load");
}

const CKXPObj::Children& WrittenDocument::Objects(int page) {
    return Required(file_.LoadPage(page), "the page").GetLayer(0)->GetGroup(0)->GetChildren();
}

CKXFont WrittenDocument::Font(uint32_t id) const {
    CKXFont font;
    font.Load(Required(file_.GetDoc().GetFontList()->FindById(id), "the font").GetAttr("DATA"));
    return font;
}

const CKXPObj& WrittenDocument::Resource(const CKXPObj& object, KXPTag tag) const {
    return Required(file_.GetDoc().GetImageList()->FindById(DecodePlain<uint32_t>(object, tag).value()), "the image");
}

OwnedBitmap WrittenDocument::Picture(const CKXPObj& object, KXPTag tag) const {
    static const ImageKitLibrary kit(BinPath(L"ImgKit.dll"));
    const CKXPObj& resource = Resource(object, tag);
    const Bytes data = resource.GetAttr("DATA");
    ImageHandle image = nullptr;
    kit.ImageOpen(DecodeImageDescription(resource).value().type, data.data(), data.size(), &image);
    const ImageHeader& header = Required(kit.ImageGetHeader(image), "a picture that decodes");
    OwnedBitmap picture(header.width, header.height, header.bitsPerPixel, 0,
                        std::span(header.palette, header.paletteCount));
    const ImageDest dest{
        0, 0, header.width, header.height, false, header.bitsPerPixel, picture->stride, picture.Pixels().data()};
    kit.ImageRead(image, &dest, nullptr);
    kit.ImageUnload(image);
    return ConvertTo24(*picture);
}

OnePageJob::OnePageJob(const DocWriterLibrary& library) : PrintJob(kPath, library) {
    NewPage();
}

WrittenDocument OnePageJob::Read() {
    Finish();
    return WrittenDocument(kPath);
}

std::string TagsOf(const CKXPObj& node) {
    std::string tags;
    for (const CKXPAttr& attr : node.GetAttrs()) {
        tags.append(tags.empty() ? "" : " ").append(KXPAttrNames.at(attr.tag));
    }
    return tags;
}

COLORREF PixelOf(const OwnedBitmap& picture, int x, int y) {
    const Bytes pixel = ByteReader(RowOf(*picture, y).subspan(3 * x)).Take(3);
    return RGB(pixel[2], pixel[1], pixel[0]);
}
