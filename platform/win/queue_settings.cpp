#include "platform/win/queue_settings.h"

#include "api/printer_data.h"
#include "platform/win/handle.h"

namespace {

bool RunsOnWine() {
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
}

}  // namespace

bool ShowQueueSettings() {
    const UniquePrinter queue = OpenPrinterNamed(kQueueName);
    if (!queue) return false;
    const auto name = const_cast<wchar_t*>(kQueueName);
    // Wine's AdvancedDocumentProperties does nothing. The driver shows the same pages either way.
    if (RunsOnWine()) {
        DocumentPropertiesW(nullptr, queue.get(), name, nullptr, nullptr, DM_IN_PROMPT);
    } else {
        AdvancedDocumentPropertiesW(nullptr, queue.get(), name, nullptr, nullptr);
    }
    return true;
}

std::optional<HWND> MenuOwner() {
    GUITHREADINFO state{.cbSize = sizeof state};
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &state)) return std::nullopt;
    return state.hwndMenuOwner;
}
