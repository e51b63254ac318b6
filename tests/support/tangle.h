// A filled figure that crosses itself everywhere: the heaviest kind of shape a page can hold.
#pragma once

#include <string>

#include "core/path.h"

// One figure of that many straight edges between points drawn at random from the box.
OwnedPath Tangle(int points, const RECT& box, uint32_t seed, uint16_t flags = 0);

// A page of 200 by 200 pixels at a zoom of 100, four page units to a pixel, that holds a black tangle of 8,000 points
// clipped by itself, and below it a black bar 10 pixels high. Needs the queue.
constexpr KXPPageInfo kTanglePage{.width = 800, .height = 800, .dpiX = 4 * 96, .dpiY = 4 * 96};
void PrintTangleDocument(const std::wstring& path, uint32_t seed);
