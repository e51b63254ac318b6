// Keeps a frame's layout in the user's registry. Nothing is reported: a layout that is lost is the standard one.
#pragma once

#include "platform/ui/layout/saved_layout.h"

// The key is a path below HKEY_CURRENT_USER.
FrameLayout LoadLayout(const std::wstring& key, const FrameLayout& standard);
void StoreLayout(const std::wstring& key, const FrameLayout& layout);
