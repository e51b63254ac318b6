#include <zlib.h>

#include <algorithm>
#include <optional>

#include "core/bitmap.h"
#include "platform/win/bindings.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "tests/support/test.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr int kWidth = 37;  // leaves padding and a part of a byte in every row
constexpr int kHeight = 20;

const ImageKitLibrary& Kit() {
    static const ImageKitLibrary kit(BinPath(L"ImgKit.dll"));
    REQUIRE(kit);
    return kit;
}

// Red above, blue below.
OwnedBitmap Bands(int depth, uint8_t flags = 0) {
    const COLORREF palette[] = {kRed, kBlue};
    OwnedBitmap bitmap(kWidth, kHeight, depth, flags, std::span(palette, depth <= 8 ? 2 : 0));
    for (int y = 0; y < kHeight; ++y) {
        const bool below = y >= kHeight / 2;
        for (int x = 0; x < kWidth; ++x) {
            if (depth <= 8) {
                SetIndexAt(bitmap.Row(y), x, depth, below);
            } else {
                bitmap.Row(y)[x * depth / 8 + (below ? 0 : 2)] = 255;
            }
        }
    }
    return bitmap;
}

// Empty when the library refuses.
ByteBuffer Encode(int32_t type, const KXPBitmap& bitmap) {
    ImageHeader header{type, bitmap.width, bitmap.height, bitmap.stride, bitmap.bitsPerPixel, bitmap.paletteCount};
    std::copy_n(bitmap.palette, bitmap.paletteCount, header.palette);
    ImageHandle image = nullptr;
    Kit().ImageCreate(&header, bitmap.flags & KXP_BMP_TOPDOWN, bitmap.pixels, bitmap.dataSize, &image);
    ByteBuffer file(Kit().ImageGetEncBuf(image, nullptr, 0));
    CHECK(Kit().ImageGetEncBuf(image, file.data(), file.size()) == std::ssize(file));
    Kit().ImageUnload(image);
    return file;
}

// At the image's own depth unless another is given.
std::optional<OwnedBitmap> Decode(int32_t type, Bytes file, uint8_t flags = 0, int depth = 0) {
    ImageHandle image = nullptr;
    Kit().ImageOpen(type, file.data(), file.size(), &image);
    if (!image) return std::nullopt;
    const ImageHeader& header = *Kit().ImageGetHeader(image);
    OwnedBitmap bitmap(header.width, header.height, depth ? depth : header.bitsPerPixel, flags,
                       std::span(header.palette, header.paletteCount));
    const ImageDest dest{
        0, 0, header.width, header.height, flags, bitmap->bitsPerPixel, bitmap->stride, bitmap.Pixels().data()};
    CHECK(Kit().ImageRead(image, &dest, nullptr) == 0);
    Kit().ImageUnload(image);
    return bitmap;
}

bool Shows(const OwnedBitmap& bitmap, int x, int y, COLORREF colour) {
    const OwnedBitmap converted = ConvertTo24(*bitmap);
    const Bytes pixel = RowOf(*converted, y).subspan(3 * x);
    return ColourDistance(RGB(pixel[2], pixel[1], pixel[0]), colour) < 12;
}

}  // namespace

TEST_CASE("pictures of every depth come back in either row order") {
    const struct {
        int32_t type;
        int depth;
        int depthRead;
    } cases[] = {{IMAGE_BILEVEL, 1, 1}, {IMAGE_PNG, 4, 4},   {IMAGE_PNG, 8, 8},
                 {IMAGE_PNG, 24, 24},   {IMAGE_PNG, 32, 24}, {IMAGE_JPEG, 24, 24}};
    for (const auto& c : cases) {
        CAPTURE(c.type);
        CAPTURE(c.depth);
        const ByteBuffer file = Encode(c.type, *Bands(c.depth));
        CHECK(Encode(c.type, *Bands(c.depth, KXP_BMP_TOPDOWN)) == file);
        SaveFile(L"stored-" + std::to_wstring(c.depth) + (c.type == IMAGE_JPEG ? L".jpg" : L".png"), file);

        const auto plain = Decode(c.type, file);
        const auto widened = Decode(c.type, file, KXP_BMP_TOPDOWN, 32);
        REQUIRE((plain && widened));
        CHECK((*plain)->bitsPerPixel == c.depthRead);
        for (const OwnedBitmap* bitmap : {&*plain, &*widened}) {
            CHECK(Shows(*bitmap, 0, 0, kRed));
            CHECK(Shows(*bitmap, kWidth - 1, kHeight - 1, kBlue));
        }
    }
}

TEST_CASE("JPEG keeps coloured lines of one pixel apart") {
    OwnedBitmap lines(16, 16, 24);
    for (int i = 0; i < 16 * 16; ++i) {
        lines.Row(i / 16)[i % 16 * 3 + i % 2 * 2] = 255;
    }
    const auto read = Decode(IMAGE_JPEG, Encode(IMAGE_JPEG, *lines));
    REQUIRE(read);
    CHECK(Shows(*read, 4, 4, kBlue));
    CHECK(Shows(*read, 5, 4, kRed));
}

TEST_CASE("files of other programs open") {
    for (const std::wstring name : {L"foreign-grey.jpg", L"foreign-progressive.jpg", L"foreign-grey2.png",
                                    L"foreign-deep-interlaced.png", L"foreign-alpha.png"}) {
        CAPTURE(name);
        const auto read = Decode(name.ends_with(L".jpg") ? IMAGE_JPEG : IMAGE_PNG, LoadFile(name));
        REQUIRE(read);
        CHECK(Shows(*read, 1, 1, RGB(0, 0, 0)));
        CHECK(Shows(*read, 6, 3, RGB(255, 255, 255)));
    }
}

TEST_CASE("damaged or absurd data gives no handle") {
    const ByteBuffer png = Encode(IMAGE_PNG, *Bands(24));
    const ByteBuffer jpeg = Encode(IMAGE_JPEG, *Bands(24));
    for (size_t length = 0; length < png.size(); length += 7) {
        CHECK_FALSE(Decode(IMAGE_PNG, Bytes(png).first(length)));
    }
    for (size_t length = 0; length < jpeg.size(); length += 7) {
        CHECK_FALSE(Decode(IMAGE_JPEG, Bytes(jpeg).first(length)));
    }
    CHECK_FALSE(Decode(IMAGE_JPEG, png));
    CHECK_FALSE(Decode(IMAGE_BILEVEL, png));
    CHECK_FALSE(Decode(9, png));

    // A header that claims 8,192 x 8,192 pixels, under a checksum that is right.
    ByteBuffer vast = png;
    std::ranges::copy(Hex("00002000 00002000"), vast.begin() + 16);
    std::ranges::copy(BytesOf(__builtin_bswap32(crc32(0, vast.data() + 12, 17))), vast.begin() + 29);
    CHECK_FALSE(Decode(IMAGE_PNG, vast));
}

TEST_CASE("pixels that do not match their header are not encoded") {
    const OwnedBitmap bitmap = Bands(24);
    KXPBitmap cut = *bitmap;
    --cut.dataSize;
    CHECK(Encode(IMAGE_PNG, cut).empty());
    KXPBitmap narrow = *bitmap;
    narrow.stride = kWidth;
    CHECK(Encode(IMAGE_JPEG, narrow).empty());
    CHECK(Encode(IMAGE_BILEVEL, *bitmap).empty());
}
