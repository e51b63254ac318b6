// Files and bytes for tests. Each test program starts in an empty working folder of its own.
#pragma once

#include <set>
#include <string>

#include "core/bytes.h"

struct RasterLibrary;

// The path of a shipped binary.
std::wstring BinPath(std::wstring_view fileName);

// A shipped raster plug-in, loaded once for the test program. Throws when it does not load.
const RasterLibrary& BuiltPlugIn(const std::wstring& fileName);

// Both throw when they fail.
ByteBuffer LoadFile(const std::wstring& path);
void SaveFile(const std::wstring& path, Bytes bytes);

bool FileExists(const std::wstring& path);
// The names of the files and folders in a folder.
std::set<std::wstring> FilesIn(const std::wstring& folder);

// Bytes written out by hand: Hex("4F 56 44 00").
ByteBuffer Hex(std::string_view digits);

inline ByteBuffer Copy(Bytes bytes) {
    return {bytes.begin(), bytes.end()};
}
