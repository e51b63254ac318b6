#include "docwriter/dialogs.h"

#include <commdlg.h>
#include <shlwapi.h>

#include "api/printer_data.h"
#include "docwriter/output_name.h"
#include "platform/win/text.h"

namespace {

constexpr DWORD kOvdfFilter = 1;
constexpr DWORD kPdfFilter = 2;

std::optional<std::wstring> AskForPath(std::wstring_view jobName) {
    wchar_t path[MAX_PATH];
    WcsCopy(path, SuggestedName(jobName));
    OPENFILENAMEW dialog{
        .lStructSize = sizeof dialog,
        .lpstrFilter = L"OVDF Files\0*.OVDF\0PDF Files\0*.PDF\0",
        .nFilterIndex = kPdfFilter,
        .lpstrFile = path,
        .nMaxFile = std::size(path),
        .Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR,
        .lpstrDefExt = L".ovdf",
    };
    if (!GetSaveFileNameW(&dialog)) {
        MessageBoxW(nullptr, L"Print job canceled", L"Cancel", MB_OK);
        return std::nullopt;
    }
    return WithExtension(path, dialog.nFilterIndex == kOvdfFilter ? OutputFormat::Ovdf : OutputFormat::Pdf);
}

}  // namespace

std::optional<std::wstring> ChooseOutputPath(const PrinterSettings& settings, std::wstring_view jobName) {
    const bool automatic = settings.Has(printer_data::kAutomaticName);
    auto path = automatic ? AutomaticPath(settings.automaticFolder, jobName) : AskForPath(jobName);
    while (path && !settings.Has(printer_data::kOverwrite) && PathFileExistsW(path->c_str())) {
        switch (
            MessageBoxW(nullptr, L"The file has existed. Do you want overwrite the file?", L"Save", MB_YESNOCANCEL)) {
            case IDYES:
                return path;
            case IDNO:
                path = AskForPath(jobName);
                break;
            default:
                return std::nullopt;
        }
    }
    return path;
}

void ShowSaveFailed() {
    MessageBoxW(nullptr, L"Cant create file, file occured or denied!", L"Save failed", MB_OK);
}

void ShowOutOfMemory() {
    MessageBoxW(nullptr, L"Memory is not enough, the document cannot be finished!", L"Save failed", MB_OK);
}
