#include "driver/drvpanel/dev_mode.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "api/driver_ui.h"
#include "platform/win/error.h"

namespace {

// What a device mode says about itself.
struct Header {
    WORD specVersion;
    WORD driverVersion;
    WORD size;
    WORD extra;

    LONG TotalSize() const { return size + extra; }
};

constexpr Header kCurrent{0x401, 0x500, sizeof(DEVMODEW), 0};
constexpr Header kWindowsNt40{0x400, 0, 212, 0};
constexpr Header kWindowsNt351{0x320, 0x350, 188, 0};
static_assert(kCurrent.size == 220);

// Up to and including the set of valid fields, without which a record says nothing.
constexpr LONG kSmallestSize = offsetof(DEVMODEW, dmFields) + sizeof(DWORD);

WORD GetDevModeSpecVersion(const DEVMODEW& mode) {
    for (const Header& known : {kCurrent, kWindowsNt40, kWindowsNt351}) {
        if (mode.dmSize == known.size) return known.specVersion;
    }
    return mode.dmSpecVersion;
}

// No version of Windows has a public part outside these sizes, so whoever claims one cannot be believed.
Header CheckedHeader(const DEVMODEW* mode) {
    const bool sound = mode && mode->dmSize >= kSmallestSize && mode->dmSize <= kCurrent.size;
    if (!sound || GetDevModeSpecVersion(*mode) == 0) throw Win32Error(ERROR_INVALID_PARAMETER);
    return {GetDevModeSpecVersion(*mode), mode->dmDriverVersion, mode->dmSize, mode->dmDriverExtra};
}

// Copies what both forms have room for, and gives the target its header. A refused source leaves it untouched.
void MergeDevMode(const DEVMODEW* source, DEVMODEW& target, const Header& to) {
    const Header from = CheckedHeader(source);
    const auto* in = reinterpret_cast<const BYTE*>(source);
    auto* out = reinterpret_cast<BYTE*>(&target);
    std::memmove(out, in, std::min(from.size, to.size));
    std::memmove(out + to.size, in + from.size, std::min(from.extra, to.extra));
    target.dmSpecVersion = to.specVersion;
    target.dmDriverVersion = to.driverVersion;
    target.dmSize = to.size;
    target.dmDriverExtra = to.extra;
}

// To the form that the output's own header asks for.
void ConvertInto(const DEVMODEW* in, DEVMODEW* out, LONG& outSize) {
    if (outSize < kSmallestSize) throw Win32Error(ERROR_INVALID_PARAMETER);
    const Header form = CheckedHeader(out);
    if (outSize < form.TotalSize()) throw Win32Error(ERROR_INVALID_PARAMETER);
    MergeDevMode(in, *out, form);
    outSize = form.TotalSize();
}

void ConvertTo(const Header& form, const DEVMODEW* in, DEVMODEW* out, LONG& outSize) {
    if (!out || outSize < form.size) {
        outSize = form.size;
        throw Win32Error(ERROR_INSUFFICIENT_BUFFER);
    }
    MergeDevMode(in, *out, form);
    outSize = form.size;
}

constexpr DEVMODEW MakeDefault() {
    constexpr short kA4Width = 2100;
    constexpr short kA4Length = 2970;
    DEVMODEW mode{
        .dmDeviceName = L"KXP Printer",
        .dmSpecVersion = kCurrent.specVersion,
        .dmDriverVersion = kCurrent.driverVersion,
        .dmSize = kCurrent.size,
        .dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_SCALE | DM_COPIES | DM_PRINTQUALITY | DM_COLOR | DM_FORMNAME,
        .dmColor = DMCOLOR_COLOR,
        .dmDuplex = DMDUP_SIMPLEX,
        .dmFormName = L"A4",
        .dmPelsWidth = kA4Width,
        .dmPelsHeight = kA4Length};
    mode.dmOrientation = DMORIENT_PORTRAIT;
    mode.dmPaperSize = DMPAPER_A4;
    mode.dmPaperLength = kA4Length;
    mode.dmPaperWidth = kA4Width;
    mode.dmScale = 100;
    mode.dmCopies = 1;
    mode.dmPrintQuality = DMRES_HIGH;
    return mode;
}

}  // namespace

const DEVMODEW& DefaultDevMode() {
    static constexpr DEVMODEW kDefault = MakeDefault();
    return kDefault;
}

void CopyDevMode(const DEVMODEW* source, DEVMODEW& target) {
    MergeDevMode(source ? source : &DefaultDevMode(), target, kCurrent);
}

BOOL WINAPI DrvConvertDevMode(wchar_t*, DEVMODEW* in, DEVMODEW* out, LONG* outSize, DWORD conversion) {
    const bool known = conversion == CDM_CONVERT || conversion == CDM_CONVERT351 || conversion == CDM_DRIVER_DEFAULT;
    if (outSize && !known) return FALSE;
    return SucceedsOrSetsLastError([&] {
        if (!outSize) throw Win32Error(ERROR_INVALID_PARAMETER);
        if (conversion == CDM_CONVERT) ConvertInto(in, out, *outSize);
        if (conversion == CDM_CONVERT351) ConvertTo(kWindowsNt351, in, out, *outSize);
        if (conversion == CDM_DRIVER_DEFAULT) ConvertTo(kCurrent, &DefaultDevMode(), out, *outSize);
    });
}
