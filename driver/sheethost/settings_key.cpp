#include "driver/sheethost/settings_key.h"

#include "driver/sheethost/resource.h"
#include "platform/win/error.h"
#include "platform/win/library.h"
#include "platform/win/text.h"

namespace {

constexpr wchar_t kDataKey[] = L"PrinterDriverData";

std::wstring PrinterKey(const std::wstring& printerName) {
    return LoadText(IDS_PRINTERS_KEY) + printerName;
}

}  // namespace

SettingsReader::SettingsReader(const std::wstring& printerName) {
    const std::wstring path = PrinterKey(printerName) + L'\\' + kDataKey;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_QUERY_VALUE, &key) == ERROR_SUCCESS) key_.reset(key);
}

std::optional<uint32_t> SettingsReader::Number(UINT nameId) const {
    uint32_t number = 0;
    DWORD size = sizeof number;
    const LSTATUS status = RegQueryValueExW(key_.get(), LoadText(nameId).c_str(), nullptr, nullptr,
                                            reinterpret_cast<BYTE*>(&number), &size);
    if (status != ERROR_SUCCESS || size != sizeof number) return std::nullopt;
    return number;
}

std::optional<std::wstring> SettingsReader::Text(UINT nameId) const {
    const std::wstring name = LoadText(nameId);
    DWORD size = 0;
    if (RegQueryValueExW(key_.get(), name.c_str(), nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    std::wstring buffer((size + 1) / sizeof(wchar_t), L'\0');
    const auto bytes = reinterpret_cast<BYTE*>(buffer.data());
    if (RegQueryValueExW(key_.get(), name.c_str(), nullptr, nullptr, bytes, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(UpToNul(buffer.data(), size / sizeof(wchar_t)));
}

// A new printer may lack the data key, so that is made. The printer's own key never is.
SettingsWriter::SettingsWriter(const std::wstring& printerName) {
    HKEY printer = nullptr;
    ThrowIfError(RegOpenKeyExW(HKEY_LOCAL_MACHINE, PrinterKey(printerName).c_str(), 0, MAXIMUM_ALLOWED, &printer));
    const UniqueKey owner(printer);
    HKEY key = nullptr;
    ThrowIfError(RegCreateKeyExW(printer, kDataKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
    key_.reset(key);
}

void SettingsWriter::Write(UINT nameId, uint32_t number) const {
    ThrowIfError(RegSetValueExW(key_.get(), LoadText(nameId).c_str(), 0, REG_DWORD,
                                reinterpret_cast<const BYTE*>(&number), sizeof number));
}

void SettingsWriter::Write(UINT nameId, const std::wstring& text) const {
    // Texts are stored without a terminator, but the registry takes along one that it finds just behind the data.
    const std::wstring fenced = text + L' ';
    const auto bytes = reinterpret_cast<const BYTE*>(fenced.data());
    ThrowIfError(RegSetValueExW(key_.get(), LoadText(nameId).c_str(), 0, REG_SZ, bytes, text.size() * sizeof(wchar_t)));
}
