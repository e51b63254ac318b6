// From a path to a document object of the viewer library.
#pragma once

#include <optional>

#include "platform/com/automation.h"

// Nothing when the user cancels.
std::optional<std::wstring> AskForDocumentPath(HWND owner);

// Asks once for a password, if the document needs one. Empty when it is not open; the user has then been told, or has
// cancelled. Throws ComError when the viewer library cannot be used.
Automation LoadDocument(HWND owner, const std::wstring& path);
