// Saving a document so that a failure costs nothing: a file that is at the path stays whole until the new one is
// completely on the disk, and no other file is left behind.
#pragma once

#include <functional>
#include <string>

#include "core/stream.h"

// Whether a file could be made or replaced there now. Asked before a job starts. It changes nothing but for removing
// the drafts that jobs which have ended, killed perhaps, left in the folder.
bool CanSaveTo(const std::wstring& path);

// A new file in the user's folder of temporary files, for the writer's own use, deleted when it is closed. Null when
// none can be made.
UniqueHandle CreateScratchFile();

// Has the contents written to a new file, which then takes the path. False when writing answers false or throws, or
// when the file cannot be made or put in place; std::bad_alloc passes, for it is no fault of the file.
bool SaveWhole(const std::wstring& path, const std::function<bool(CKXStream&)>& write);
