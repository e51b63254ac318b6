#include <png.h>

#include <algorithm>

#include "companions/imgkit/codecs.h"
#include "platform/win/scope.h"

namespace {

[[noreturn]] void Fail(png_structp, const char* message) {
    throw Malformed(message);
}

void IgnoreWarning(png_structp, const char*) {}

void WriteBytes(png_structp png, png_bytep data, size_t size) {
    static_cast<ByteWriter*>(png_get_io_ptr(png))->Append({data, size});
}

void ReadBytes(png_structp png, png_bytep data, size_t size) {
    std::ranges::copy(static_cast<ByteReader*>(png_get_io_ptr(png))->Take(size), data);
}

// A file's palette must cover every pixel, so a short one is filled up with black.
void WritePalette(png_structp png, png_infop info, const KXPBitmap& bitmap) {
    std::vector<COLORREF> colours(PaletteOf(bitmap).begin(), PaletteOf(bitmap).end());
    if (colours.empty()) colours = GreyPalette(bitmap.bitsPerPixel);
    const size_t fullSize = 1u << bitmap.bitsPerPixel;
    for (int y = 0; y < bitmap.height && colours.size() < fullSize; ++y) {
        const Bytes row = RowOf(bitmap, y);
        for (int x = 0; x < bitmap.width; ++x) {
            const size_t index = IndexAt(row, x, bitmap.bitsPerPixel);
            if (index >= colours.size()) colours.resize(index + 1);
        }
    }
    std::vector<png_color> entries;
    for (const COLORREF colour : colours) {
        entries.push_back({GetRValue(colour), GetGValue(colour), GetBValue(colour)});
    }
    png_set_PLTE(png, info, entries.data(), entries.size());
}

std::vector<COLORREF> ReadPalette(png_structp png, png_infop info) {
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    std::vector<COLORREF> colours;
    for (const png_color& entry : std::span(entries, count)) {
        colours.push_back(RGB(entry.red, entry.green, entry.blue));
    }
    return colours;
}

// Sets the library up to give rows as a bitmap has them, and answers that bitmap's palette; none means 24 bits.
std::vector<COLORREF> ChooseOutput(png_structp png, png_infop info) {
    const int type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (depth == 16) png_set_scale_16(png);
    if (depth == 2) png_set_packing(png);
    if (type == PNG_COLOR_TYPE_PALETTE) return ReadPalette(png, info);
    if (type == PNG_COLOR_TYPE_GRAY) return GreyPalette(std::min(depth, 8));

    if (type & PNG_COLOR_MASK_ALPHA) {
        const png_color_16 paper{0, 255, 255, 255, 255};
        png_set_background_fixed(png, &paper, PNG_BACKGROUND_GAMMA_SCREEN, 0, PNG_FP_1);
    }
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    return {};
}

}  // namespace

ByteBuffer EncodePng(const KXPBitmap& bitmap) {
    const bool indexed = bitmap.bitsPerPixel <= 8;
    RequireSaneSize(bitmap.width, bitmap.height, indexed ? bitmap.bitsPerPixel : 24);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
    png_infop info = png_create_info_struct(png);
    const ScopeExit destroy([&] { png_destroy_write_struct(&png, &info); });
    if (!info) throw std::bad_alloc();

    ByteWriter out;
    png_set_write_fn(png, &out, WriteBytes, [](png_structp) {});
    png_set_IHDR(png, info, bitmap.width, bitmap.height, indexed ? bitmap.bitsPerPixel : 8,
                 indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed) WritePalette(png, info, bitmap);
    png_set_check_for_invalid_index(png, 0);
    png_write_info(png, info);

    png_set_bgr(png);
    ByteBuffer converted(indexed ? 0 : RowBytes(bitmap.width, 24));
    for (int y = 0; y < bitmap.height; ++y) {
        if (!indexed) ConvertRow(bitmap, y, converted);
        png_write_row(png, indexed ? RowOf(bitmap, y).data() : converted.data());
    }
    png_write_end(png, nullptr);
    return out.Finish();
}

OwnedBitmap DecodePng(Bytes file) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, IgnoreWarning);
    png_infop info = png_create_info_struct(png);
    const ScopeExit destroy([&] { png_destroy_read_struct(&png, &info, nullptr); });
    if (!info) throw std::bad_alloc();

    ByteReader in(file);
    png_set_read_fn(png, &in, ReadBytes);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);  // texts and profiles are of no use here
    png_read_info(png, info);
    const uint32_t width = png_get_image_width(png, info);
    const uint32_t height = png_get_image_height(png, info);
    if (uint64_t{png_get_rowbytes(png, info)} * height > file.size() * kMaxInflation) {
        throw Malformed("the file is too short for its picture");
    }

    const std::vector<COLORREF> palette = ChooseOutput(png, info);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int depth = png_get_bit_depth(png, info) * png_get_channels(png, info);
    if ((depth == 24) != palette.empty() || depth > 24) throw Malformed("the picture has an unknown layout");
    RequireSaneSize(width, height, depth);

    OwnedBitmap bitmap(width, height, depth, 0, palette);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < bitmap->height; ++y) {
            png_read_row(png, bitmap.Row(y).data(), nullptr);
        }
    }
    png_read_end(png, nullptr);
    return bitmap;
}
