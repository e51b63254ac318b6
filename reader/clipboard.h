#pragma once

#include <windows.h>

#include <string>

// As Unicode and in the ANSI code page. Nothing happens when the clipboard cannot be opened.
void CopyToClipboard(HWND owner, const std::wstring& text);
