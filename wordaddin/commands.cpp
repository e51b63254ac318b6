#include "wordaddin/commands.h"

#include "api/printer_data.h"
#include "platform/win/queue_settings.h"
#include "platform/win/text.h"

namespace {

constexpr wchar_t kActivePrinter[] = L"ActivePrinter";
constexpr wchar_t kNoDriverCaption[] = L"Driver not installed";

}  // namespace

void ConvertActiveDocument(const Automation& application) {
    Automation document;
    std::wstring earlierPrinter;
    const auto findDocument = [&] {
        document = Automation(application.Get(L"ActiveDocument"));
        earlierPrinter = application.Get(kActivePrinter).AsString();
    };
    if (FAILED(Reporting(L"There is no document to convert.", findDocument))) return;

    if (FAILED(ComGuarded([&] { application.Put(kActivePrinter, kQueueName); }))) {
        MessageBoxW(MenuOwner().value_or(nullptr), L"Not found printer driver [OVDPrinter].", kNoDriverCaption, MB_OK);
        return;
    }
    Reporting(L"The document cannot be printed to OVDPrinter.", [&] { document.Call(L"PrintOut"); });
    Reporting(L"OVDPrinter is still the active printer: the earlier one cannot be selected again.",
              [&] { application.Put(kActivePrinter, earlierPrinter); });
}

void ShowPrinterSettings() {
    if (ShowQueueSettings()) return;
    const std::optional<HWND> owner = MenuOwner();
    MessageBoxW(owner.value_or(nullptr),
                owner ? L"没有安装打印机[OVDPrinter]" : L"Not found printer driver [OVDPrinter]", kNoDriverCaption,
                MB_OK);
}

HRESULT Reporting(std::wstring_view failure, const std::function<void()>& calls) noexcept {
    const HRESULT result = ComGuarded(calls);
    if (SUCCEEDED(result)) return result;
    ComGuarded([&] {
        const std::wstring message = std::wstring(failure) + L"\n\n" + ErrorText(result);
        MessageBoxW(GetActiveWindow(), message.c_str(), L"Orvela", MB_OK | MB_ICONERROR);
    });
    return result;
}
