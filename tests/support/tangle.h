// A filled figure that crosses itself everywhere: the heaviest kind of shape a page can hold.
#pragma once

#include "core/path.h"

// One figure of that many straight edges between points drawn at random from the box.
OwnedPath Tangle(int points, const RECT& box, uint32_t seed, uint16_t flags = 0);
