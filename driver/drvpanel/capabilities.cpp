// What the printer can do.
#include <algorithm>
#include <array>

#include "api/driver_ui.h"
#include "api/printer_data.h"
#include "driver/drvpanel/dev_mode.h"
#include "driver/drvpanel/resource.h"
#include "driver/drvpanel/sheet_host.h"
#include "platform/win/scope.h"
#include "platform/win/text.h"

namespace {

constexpr DWORD kUnsupported = GDI_ERROR;
constexpr WORD kMinExtent = 16;  // 0.1 mm
constexpr WORD kMaxExtent = 0x7FFF;
constexpr DWORD kLandscapeDegrees = 90;
constexpr DWORD kMaxCopies = 999;

// The lengths of the entries in the lists of names.
constexpr size_t kBinNameLength = 24;
constexpr size_t kPersonalityLength = 32;
constexpr size_t kPaperNameLength = 64;

template <size_t kLength>
std::array<wchar_t, kLength> NameEntry(std::wstring_view name) {
    std::array<wchar_t, kLength> entry{};
    WcsCopy(entry, name);
    return entry;
}

// Writes an entry for each item, where there is an output, and answers their number.
template <class Items, class ToEntry = std::identity>
DWORD List(void* output, const Items& items, ToEntry toEntry = {}) {
    using Entry = std::remove_cvref_t<decltype(toEntry(*std::begin(items)))>;
    if (output) std::ranges::transform(items, static_cast<Entry*>(output), toEntry);
    return std::size(items);
}

template <class ToEntry>
DWORD ListPapers(void* output, ToEntry toEntry) {
    const auto papers = LoadPapers();
    return papers ? List(output, *papers, toEntry) : kUnsupported;
}

DWORD Capability(WORD capability, void* output) {
    switch (capability) {
        case DC_FIELDS:
            return DefaultDevMode().dmFields;
        case DC_SIZE:
            return DefaultDevMode().dmSize;
        case DC_EXTRA:
            return DefaultDevMode().dmDriverExtra;
        case DC_VERSION:
            return DefaultDevMode().dmSpecVersion;
        case DC_DRIVER:
            return DefaultDevMode().dmDriverVersion;
        case DC_PAPERS:
            return ListPapers(output, [](const PaperInfo& paper) { return static_cast<WORD>(paper.paperId); });
        case DC_PAPERSIZE:
            return ListPapers(output, [](const PaperInfo& paper) { return POINT{paper.width, paper.height}; });
        case DC_PAPERNAMES:
        case DC_MEDIAREADY:
            return ListPapers(output, [](const PaperInfo& paper) { return NameEntry<kPaperNameLength>(paper.name); });
        case DC_MINEXTENT:
            return MAKELONG(kMinExtent, kMinExtent);
        case DC_MAXEXTENT:
            return MAKELONG(kMaxExtent, kMaxExtent);
        case DC_BINS:
            return List(output, std::array<WORD, 1>{DMBIN_ONLYONE});
        case DC_BINNAMES:
            return List(output, std::array{L"Roll Paper Feeder"}, NameEntry<kBinNameLength>);
        case DC_ENUMRESOLUTIONS:
            return List(output, printer_data::kOfferedResolutions, [](LONG dpi) { return POINT{dpi, dpi}; });
        case DC_PERSONALITY:
            return List(output, std::array<std::wstring, 2>{LoadText(IDS_TITLE), L"Orvela虚拟打印驱动"},
                        NameEntry<kPersonalityLength>);
        case DC_FILEDEPENDENCIES:
            if (output) *static_cast<wchar_t*>(output) = L'\0';
            return 0;
        case DC_ORIENTATION:
            return kLandscapeDegrees;
        case DC_COPIES:
            return kMaxCopies;
        case DC_DUPLEX:
        case DC_COLLATE:
        case DC_COLORDEVICE:
            return TRUE;
        case DC_TRUETYPE:
        case DC_STAPLE:
        case DC_NUP:
            return 0;
        default:
            return kUnsupported;
    }
}

}  // namespace

DWORD WINAPI DrvDeviceCapabilities(HANDLE, wchar_t*, WORD capability, void* output, DEVMODEW*) {
    return Guarded(kUnsupported, [&] { return Capability(capability, output); });
}

// Every job can print.
BOOL WINAPI DevQueryPrintEx(DEVQUERYPRINT_INFO* query) {
    if (query) query->cchNeeded = 0;
    return TRUE;
}
