// Finding a face by its unique name, which is name 3 of its "name" table.
#pragma once

#include <optional>
#include <string_view>

#include "docwriter/truetype/directory.h"

// Where the font data comes from. The two differ in which odd name records they put up with.
enum class FontOrigin { Installed, Driver };

// The index of the first face with that name, in that letter case. A face whose names are damaged is passed over.
std::optional<size_t> TtfFindFace(const KXTtfDirectory& directory, std::wstring_view uniqueName, FontOrigin origin);

// Whether the table holds the text of every name that it lists.
bool TtfHasWholeNames(const KXTtfFace& face);
