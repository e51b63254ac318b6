// Printing a metafile as one page: GDI plays its records and keeps the state, and those that draw are translated.
#pragma once

#include "companions/printdriver/faces.h"
#include "companions/printdriver/metafile.h"
#include "companions/printdriver/surface.h"

// Throws std::runtime_error, with words for the user, when the page cannot be printed at all.
Omissions PrintPage(Job& job, FaceCache& faces, const Metafile& metafile);
