#include "viewovd/print/installed_printers.h"

#include "platform/win/scope.h"
#include "platform/win/spooler.h"

std::vector<std::wstring> LocalPrinters() {
    return Guarded<std::vector<std::wstring>>({}, [] {
        const SpoolerList<PRINTER_INFO_1W> printers(EnumPrintersW, PRINTER_ENUM_LOCAL, nullptr, 1);
        std::vector<std::wstring> names;
        for (const PRINTER_INFO_1W& printer : printers.Records()) {
            if (printer.pName) names.emplace_back(printer.pName);
        }
        return names;
    });
}

std::wstring DefaultPrinter() {
    DWORD size = 0;
    GetDefaultPrinterW(nullptr, &size);
    std::vector<wchar_t> name(size + 1);
    return GetDefaultPrinterW(name.data(), &size) ? name.data() : L"";
}

std::optional<PrinterDetails> DetailsOfPrinter(const std::wstring& name) {
    const UniquePrinter printer = OpenPrinterNamed(name.c_str());
    if (!printer) return std::nullopt;
    DWORD size = 0;
    GetPrinterW(printer.get(), 2, nullptr, 0, &size);
    std::vector<BYTE> bytes(std::max<size_t>(size, sizeof(PRINTER_INFO_2W)));
    if (!GetPrinterW(printer.get(), 2, bytes.data(), bytes.size(), &size)) return std::nullopt;
    const auto& info = *reinterpret_cast<const PRINTER_INFO_2W*>(bytes.data());
    return PrinterDetails{info.Status, info.pDriverName ? info.pDriverName : L""};
}

std::vector<BYTE> DefaultDeviceMode(const std::wstring& name) {
    const UniquePrinter printer = OpenPrinterNamed(name.c_str());
    const auto ask = [&](BYTE* out, DWORD what) {
        return DocumentPropertiesW(nullptr, printer.get(), const_cast<wchar_t*>(name.c_str()),
                                   reinterpret_cast<DEVMODEW*>(out), nullptr, what);
    };
    const LONG size = printer ? ask(nullptr, 0) : 0;
    if (size <= 0) return {};
    std::vector<BYTE> mode(std::max<size_t>(size, sizeof(DEVMODEW)));
    return ask(mode.data(), DM_OUT_BUFFER) == IDOK ? mode : std::vector<BYTE>();
}
