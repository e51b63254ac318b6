#include "docwriter/pdf/memory_stream.h"

#include <png.h>

#include <algorithm>

#include "platform/win/scope.h"

namespace {

struct Cursor {
    Bytes data;
    int64_t position = 0;  // a seek may take it outside the data
};

Cursor& CursorOf(HPDF_Stream stream) {
    return *static_cast<Cursor*>(stream->attr);
}

HPDF_STATUS Read(HPDF_Stream stream, HPDF_BYTE* buffer, HPDF_UINT* length) {
    auto& [data, position] = CursorOf(stream);
    const Bytes rest = position >= 0 && position <= std::ssize(data) ? data.subspan(position) : Bytes();
    const bool endsEarly = *length > rest.size();
    if (endsEarly) *length = rest.size();
    std::copy_n(rest.begin(), *length, buffer);
    position += *length;
    return endsEarly ? HPDF_STREAM_EOF : HPDF_OK;
}

HPDF_STATUS Seek(HPDF_Stream stream, HPDF_INT offset, HPDF_WhenceMode origin) {
    auto& [data, position] = CursorOf(stream);
    if (origin == HPDF_SEEK_SET) position = offset;
    if (origin == HPDF_SEEK_CUR) position += offset;
    if (origin == HPDF_SEEK_END) position = int64_t{offset} + std::ssize(data);
    return HPDF_OK;
}

HPDF_INT32 Tell(HPDF_Stream stream) {
    return static_cast<HPDF_INT32>(CursorOf(stream).position);
}

HPDF_UINT32 Size(HPDF_Stream stream) {
    return CursorOf(stream).data.size();
}

template <class Load>
HPDF_Image LoadFromMemory(HPDF_Doc doc, Bytes data, Load load) {
    if (!HPDF_HasDoc(doc)) return nullptr;
    const UniquePdfStream stream = OpenMemoryStream(doc, data);
    const HPDF_Image image = stream ? load(stream.get()) : nullptr;
    if (!image) HPDF_RaiseError(&doc->error, HPDF_INVALID_IMAGE, 0);
    return image;
}

}  // namespace

// The library gives libpng no way back from an error, so damaged data or a lack of memory would end the process. The
// linker leads its call through here, and libpng throws instead.
extern "C" decltype(png_create_read_struct) __real_png_create_read_struct;
extern "C" png_structp __wrap_png_create_read_struct(png_const_charp version, png_voidp context, png_error_ptr,
                                                     png_error_ptr onWarning) {
    const png_error_ptr onError = [](png_structp, png_const_charp message) { throw Malformed(message); };
    return __real_png_create_read_struct(version, context, onError, onWarning);
}

UniquePdfStream OpenMemoryStream(HPDF_Doc doc, Bytes data) {
    auto cursor = std::make_unique<Cursor>(data);
    UniquePdfStream stream(HPDF_CallbackReader_New(doc->mmgr, Read, Seek, Tell, Size, nullptr));
    if (stream) {
        stream->type = HPDF_STREAM_UNKNOWN;
        stream->attr = cursor.release();
        stream->free_fn = [](HPDF_Stream ending) { delete &CursorOf(ending); };
    }
    return stream;
}

HPDF_Image LoadJpegFromMemory(HPDF_Doc doc, Bytes data) {
    return LoadFromMemory(doc, data, [&](HPDF_Stream stream) {
        // The library overlooks data that ends before it has told the picture's size.
        const HPDF_Image image = HPDF_Image_LoadJpegImage(doc->mmgr, stream, doc->xref);
        return image && HPDF_Image_GetWidth(image) > 0 ? image : nullptr;
    });
}

HPDF_Image LoadPngFromMemory(HPDF_Doc doc, Bytes data) {
    return LoadFromMemory(doc, data, [&](HPDF_Stream stream) {
        return Guarded<HPDF_Image>(nullptr,
                                   [&] { return HPDF_Image_LoadPngImage(doc->mmgr, stream, doc->xref, HPDF_FALSE); });
    });
}
