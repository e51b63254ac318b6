// The format engines, and which of them gets a document. An engine's number is its KXVIEW_CONF value.
#pragma once

#include <objidl.h>

#include "platform/win/bindings.h"

constexpr int kNoEngine = -1;

// Null for an engine that is not installed or lacks a function that it must have. The first call loads the engines:
// their start-up loads further libraries, which must not happen under the loader lock.
const EngineLibrary* ViewEngine(int number);

// Shuts the engines down, unless an object of this library is still alive. Answers whether none is, so that the
// library may go.
bool FreeViewEngines();

int FindEngineForPath(const char* path);
// By the first bytes of the stream.
int FindEngineForStream(IStream& stream);
constexpr ULONG kStreamTagSize = 4;
