// ImgKit.dll: the image codec library.
//
// To encode: ImageCreate, ImageGetEncBuf for the size, ImageGetEncBuf for the bytes, ImageUnload.
// To decode: ImageOpen, ImageGetHeader, ImageRead, ImageUnload.
#pragma once

#include <windows.h>

#include <cstdint>

constexpr int32_t IMAGE_JPEG = 3;
constexpr int32_t IMAGE_PNG = 4;
constexpr int32_t IMAGE_BILEVEL = 5;

using ImageHandle = struct ImageRecord*;

struct ImageHeader {
    int32_t type;  // IMAGE_*
    int32_t width;
    int32_t height;
    int32_t stride;
    int32_t bitsPerPixel;
    int32_t paletteCount;
    COLORREF palette[256];
};
static_assert(sizeof(ImageHeader) == 1048);

struct ImageDest {
    int32_t x;  // always 0
    int32_t y;  // always 0
    int32_t width;
    int32_t height;
    uint8_t topDown;
    int32_t bitsPerPixel;
    int32_t stride;
    void* pixels;
};
static_assert(sizeof(ImageDest) == 32);

// ImageCreate, ImageOpen and ImageRead answer 0 on success. On failure the first two store a null handle.
extern "C" {
int WINAPI ImageCreate(const ImageHeader* header, BOOL topDown, const void* pixels, int32_t size, ImageHandle* out);
// Without a buffer, the encoded size; with one, the number of bytes copied.
int WINAPI ImageGetEncBuf(ImageHandle image, void* buffer, int32_t size);
void WINAPI ImageUnload(ImageHandle image);
int WINAPI ImageOpen(int32_t type, const void* data, int32_t length, ImageHandle* out);
int WINAPI ImageRead(ImageHandle image, const ImageDest* dest, int32_t* unused);
const ImageHeader* WINAPI ImageGetHeader(ImageHandle image);
}
