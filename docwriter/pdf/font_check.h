// The PDF library trusts a font file. With a damaged one it writes past its arrays, divides by zero, or fails only when
// it saves, which costs the whole document. So a face is looked at first.
#pragma once

#include "docwriter/truetype/directory.h"

// Both throw Malformed.
void RequireLoadable(const KXTtfFace& face);
void RequireEmbeddable(const KXTtfFace& face);
