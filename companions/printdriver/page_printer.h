// Printing a metafile as one page: GDI plays its records and keeps the state, and those that draw are translated.
#pragma once

#include "companions/printdriver/faces.h"
#include "companions/printdriver/metafile.h"
#include "companions/printdriver/surface.h"

// A page that cannot be printed at all, found before it is begun: the job goes on without it.
class PageRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws PageRefused, or std::runtime_error once the page is begun, with words for the user.
Omissions PrintPage(Job& job, FaceCache& faces, const Metafile& metafile);
