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

struct PrintedPage {
    Omissions omissions;
    std::optional<std::string> unfinished;  // why the page holds only a part of its drawing, in words for the user
};

// Throws before the page is begun when it cannot be printed at all, and JobFailed when the document cannot take it,
// with words for the user.
PrintedPage PrintPage(Job& job, FaceCache& faces, const Metafile& metafile);

// Why a step failed, in words for the user.
std::string ReasonOf(const std::exception& failure);
