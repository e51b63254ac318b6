#include "tests/support/printer_data.h"

#include "platform/win/handle.h"
#include "platform/win/text.h"

namespace {

template <class Value>
bool ReadValue(const wchar_t* name, DWORD wantedType, Value& value) {
    DWORD type = REG_NONE;
    DWORD size = 0;
    const DWORD status = GetPrinterDataW(TestPrinter(), const_cast<wchar_t*>(name), &type,
                                         reinterpret_cast<BYTE*>(&value), sizeof value, &size);
    return status == ERROR_SUCCESS && type == wantedType;
}

}  // namespace

HANDLE TestPrinter() {
    // Never closed: the spooler's library may be gone before a destructor would run.
    static const HANDLE printer = OpenPrinterNamed(kQueueName, PRINTER_ALL_ACCESS).release();
    if (!printer) throw std::runtime_error("the print queue is not installed");
    return printer;
}

void ClearPrinterData() {
    using namespace printer_data;
    HKEY opened = nullptr;
    const std::wstring path =
        std::wstring(L"System\\CurrentControlSet\\Control\\Print\\Printers\\") + kQueueName + L"\\PrinterDriverData";
    // Wine's DeletePrinterData does nothing.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS) return;
    const UniqueKey key(opened);
    for (const wchar_t* name : {kMarginLeft, kMarginTop, kMarginRight, kMarginBottom, kResolution, kOptions,
                                kAutomaticFolder, kEmbedMode, kEmbedFonts}) {
        RegDeleteValueW(key.get(), name);
    }
}

void SetPrinterValue(const wchar_t* name, DWORD type, Bytes data) {
    if (SetPrinterDataW(TestPrinter(), const_cast<wchar_t*>(name), type, const_cast<BYTE*>(data.data()), data.size())) {
        throw std::runtime_error("cannot set printer data");
    }
}

void SetPrinterNumber(const wchar_t* name, uint32_t value) {
    SetPrinterValue(name, REG_DWORD, BytesOf(value));
}

void SetPrinterText(const wchar_t* name, std::wstring_view text) {
    // The registry stores a terminator that it finds just behind the data.
    const std::wstring fenced = std::wstring(text) + L'?';
    SetPrinterValue(name, REG_SZ, BytesAt(fenced.data(), text.size() * sizeof(wchar_t)));
}

std::optional<uint32_t> PrinterNumber(const wchar_t* name) {
    uint32_t number = 0;
    return ReadValue(name, REG_DWORD, number) ? std::optional(number) : std::nullopt;
}

std::optional<std::wstring> PrinterText(const wchar_t* name) {
    wchar_t text[4096] = L"";
    if (!ReadValue(name, REG_SZ, text)) return std::nullopt;
    return std::wstring(UpToNul(text, std::size(text)));
}
