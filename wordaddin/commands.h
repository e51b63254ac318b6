// What the two buttons do. Each tells the user what goes wrong.
#pragma once

#include <functional>

#include "platform/com/automation.h"

void ConvertActiveDocument(const Automation& application);
void ShowPrinterSettings();

// Runs calls to the host. If they fail, shows the given words with the reason.
HRESULT Reporting(std::wstring_view failure, const std::function<void()>& calls) noexcept;
