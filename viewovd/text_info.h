// A page's characters with their cells, for searching, selecting and copying. Where the baseline changes within a
// group, a carriage return and a line feed come between.
#pragma once

#include "viewovd/raster_binding.h"

// Enough records for all of the page's text.
int CountTextRecords(const CKXPPage& page);

// Answers how many records were written. Text whose font the plug-in lacks gives none.
int FillTextRecords(const CKXPPage& page, const RipBinding& binding, std::span<ViewObjInfo> buffer);
