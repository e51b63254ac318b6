// The two file formats. All functions throw when they fail; the libraries' error callbacks throw through them.
#pragma once

#include "core/bitmap.h"

// The encoders take well-formed bitmaps. PNG keeps a palette image's depth and palette.
ByteBuffer EncodeJpeg(const KXPBitmap& bitmap);
ByteBuffer EncodePng(const KXPBitmap& bitmap);

// The decoders give 1, 4 or 8 bits per pixel with a palette, or 24.
OwnedBitmap DecodeJpeg(Bytes file);
OwnedBitmap DecodePng(Bytes file);

// Refuses a picture that a 32-bit process cannot be expected to hold. The encoders ask too, so that nothing is
// stored which could not be opened again.
void RequireSaneSize(int64_t width, int64_t height, int bitsPerPixel);

// Evenly spaced from black to white.
std::vector<COLORREF> GreyPalette(int bitsPerPixel);
