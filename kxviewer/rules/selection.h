// Which characters of a page a drag of the mouse selects, and what their highlight covers.
#pragma once

#include <span>
#include <vector>

#include "api/engine.h"

// In page units. A record's cell is an em wide, and so reaches over the characters that follow a narrow one; its box
// ends where the next character of the line begins.
RECT CharacterBox(std::span<const ViewObjInfo> records, size_t index);

bool IsInSelection(POINT current, POINT press, const RECT& character);

// Adds a box to a highlight, as part of the last one where it continues that line.
void AddToHighlight(std::vector<RECT>& highlight, const RECT& box);
