// What DocWriter asks and tells the user.
#pragma once

#include <optional>

#include "docwriter/settings.h"

// Where a job is to be saved; nothing when the user cancels.
std::optional<std::wstring> ChooseOutputPath(const PrinterSettings& settings, std::wstring_view jobName);

void ShowSaveFailed();
void ShowOutOfMemory();
