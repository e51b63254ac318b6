// Letting the PDF library read from the caller's memory.
#pragma once

#include <hpdf.h>

#include "core/bytes.h"
#include "platform/win/handle.h"

using UniquePdfStream = Unique<HPDF_Stream, HPDF_Stream_Free>;

// A read-only stream, which the data must outlast. Null when memory is short.
UniquePdfStream OpenMemoryStream(HPDF_Doc doc, Bytes data);

// Both give null, and raise the library's error, when the data is no such image.
HPDF_Image LoadJpegFromMemory(HPDF_Doc doc, Bytes data);
HPDF_Image LoadPngFromMemory(HPDF_Doc doc, Bytes data);
