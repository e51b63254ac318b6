#include "docwriter/settings.h"

#include <winspool.h>

#include <algorithm>
#include <optional>

#include "api/printer_data.h"
#include "platform/win/text.h"

using namespace printer_data;

namespace {

constexpr uint32_t kStoredMarginUnits = 10;  // to one of the driver's

// The value's size, which is reported also when it does not fit, and whether it was read.
std::pair<DWORD, bool> ReadValue(HANDLE printer, const wchar_t* name, void* buffer, DWORD capacity) {
    DWORD size = 0;
    const DWORD error =
        GetPrinterDataW(printer, const_cast<wchar_t*>(name), nullptr, static_cast<BYTE*>(buffer), capacity, &size);
    return {size, error == ERROR_SUCCESS && size <= capacity};
}

uint32_t ReadNumber(HANDLE printer, const wchar_t* name, uint32_t fallback = 0) {
    uint32_t value = 0;
    const auto [size, read] = ReadValue(printer, name, &value, sizeof value);
    return read && size == sizeof value ? value : fallback;
}

std::optional<std::wstring> ReadText(HANDLE printer, const wchar_t* name, size_t maxLength) {
    std::wstring text(maxLength, L'\0');
    const auto [size, read] = ReadValue(printer, name, text.data(), maxLength * sizeof(wchar_t));
    if (!read) return std::nullopt;
    return std::wstring(UpToNul(text.data(), size / sizeof(wchar_t)));
}

LibSettings ReadDriverSettings(HANDLE printer) {
    const auto margin = [&](const wchar_t* name) -> int32_t { return ReadNumber(printer, name) / kStoredMarginUnits; };
    const uint32_t stored = ReadNumber(printer, kResolution);
    const int32_t resolution = stored != 0 ? stored : kDefaultResolution;
    return {resolution,         resolution,           margin(kMarginLeft),
            margin(kMarginTop), margin(kMarginRight), margin(kMarginBottom)};
}

std::vector<std::wstring> ReadFaceList(HANDLE printer) {
    const DWORD size = ReadValue(printer, kEmbedFonts, nullptr, 0).first;
    const std::wstring list = ReadText(printer, kEmbedFonts, size / sizeof(wchar_t) + 1).value_or(L"");
    std::vector<std::wstring> faces;
    for (size_t start = 0, end; (end = list.find(kFaceSeparator, start)) != list.npos; start = end + 1) {
        faces.push_back(list.substr(start, end - start));
    }
    return faces;
}

}  // namespace

bool EmbedRule::Embeds(std::wstring_view faceName) const {
    return everyFace || std::ranges::any_of(listed, [&](std::wstring_view entry) {
               return faceName.starts_with(entry) || entry.starts_with(faceName);
           });
}

PrinterSettings ReadPrinterSettings(HANDLE printer) {
    PrinterSettings settings{ReadDriverSettings(printer), ReadNumber(printer, kOptions, kDefaultOptions)};
    if (settings.Has(kAutomaticName)) {
        if (const auto folder = ReadText(printer, kAutomaticFolder, MAX_PATH)) {
            settings.automaticFolder = folder->ends_with(L'\\') ? *folder : *folder + L'\\';
        } else {
            settings.options &= ~kAutomaticName;
        }
    }
    const uint32_t mode = ReadNumber(printer, kEmbedMode, kEmbedNone);
    settings.embedding.everyFace = mode == kEmbedAll;
    if (mode == kEmbedListed) settings.embedding.listed = ReadFaceList(printer);
    return settings;
}
