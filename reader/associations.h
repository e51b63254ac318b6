// The shell's associations of file extensions with the reader, under HKEY_CLASSES_ROOT.
#pragma once

#include <string>

// Both go on after a failure, and tell whether there was none. The extension comes with its dot.
bool RegisterFileType(const std::wstring& progId, const std::wstring& extension);
// Keys that others have added stay, and so does an extension that another program has taken over.
bool UnregisterFileType(const std::wstring& progId, const std::wstring& extension);
