// Recognising a picture that a document holds already.
//
// The checksum that names resources cannot tell: different pictures often share one. Nor can a long job keep all its
// pictures to compare them, so a cryptographic digest stands in for each.
#pragma once

#include "api/drawing.h"
#include "docwriter/sha256.h"

// Equal for bitmaps of the same size, pixel format, palette and pixels. Can be the key of a std::map.
using PictureKey = Sha256::Digest;

// The bitmap must be well-formed.
PictureKey KeyOf(const KXPBitmap& bitmap);
