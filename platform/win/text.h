// Text: conversion between UTF-16 and a code page, and copying into fixed buffers.
#pragma once

#include <windows.h>

#include <optional>
#include <span>
#include <string>
#include <string_view>

std::wstring AnsiToWide(std::string_view text, UINT codePage = CP_ACP);

// Characters that the code page lacks are replaced.
std::string WideToAnsi(std::wstring_view text, UINT codePage = CP_ACP);

// Nothing when the ANSI code page cannot hold the text as it is. For paths, where a look-alike names another file.
std::optional<std::string> WideToAnsiExact(std::wstring_view text);

// These cut what does not fit, between characters, always terminate the buffer, and tell whether all of it fitted.
bool WcsCopy(std::span<wchar_t> buffer, std::wstring_view text);
bool WcsAppend(std::span<wchar_t> buffer, std::wstring_view text);
bool AnsiCopy(std::span<char> buffer, std::string_view text);

// The text of a buffer that may lack its terminator.
template <class Char>
std::basic_string_view<Char> UpToNul(const Char* buffer, size_t capacity) {
    const std::basic_string_view<Char> all(buffer, capacity);
    return all.substr(0, all.find(Char{}));
}

// Only the case of ASCII letters is ignored, whatever the locale.
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);
bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix);

// What follows a path's last separator, as a title shows it: "C:x.ovdf" keeps its drive.
std::wstring FileNameFromPath(std::wstring_view path);
// The name of the file in its folder, after a folder or a drive, and the same without its extension.
std::wstring FileOfPath(std::wstring_view path);
std::wstring StemOf(std::wstring_view path);

// The system's own words for a Win32 error code or an HRESULT.
std::wstring ErrorText(DWORD error);
