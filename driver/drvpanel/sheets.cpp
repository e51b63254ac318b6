#include "driver/drvpanel/sheets.h"

#include "api/sheet_host.h"
#include "driver/drvpanel/resource.h"
#include "platform/win/library.h"

namespace {

Sheet* SheetOf(const PROPSHEETUI_INFO& info) {
    return reinterpret_cast<Sheet*>(info.UserData);
}

// A sheet that has failed to start is freed at once, since the host need not send it a DESTROY.
LONG Start(PROPSHEETUI_INFO& info, const std::function<std::unique_ptr<Sheet>()>& create) {
    info.UserData = 0;
    info.Result = CPSUI_CANCEL;
    std::unique_ptr<Sheet> sheet = create();
    const LONG answer = sheet->AddPages(info);
    if (answer > 0) info.UserData = reinterpret_cast<ULONG_PTR>(sheet.release());
    return answer;
}

LONG Describe(const Sheet* sheet, PROPSHEETUI_INFO_HEADER* header) {
    if (!sheet || !header) return 0;
    header->Flags = PSUIHDRF_NOAPPLYNOW | PSUIHDRF_PROPTITLE;
    header->pTitle = const_cast<wchar_t*>(sheet->Title().c_str());
    header->hInst = ThisModule();
    header->IconID = IDI_PRINTER;
    return kSheetDone;
}

}  // namespace

LONG ServeSheet(PROPSHEETUI_INFO& info, LPARAM parameter, const std::function<std::unique_ptr<Sheet>()>& create) {
    switch (info.Reason) {
        case PROPSHEETUI_REASON_INIT:
            return Start(info, create);
        case PROPSHEETUI_REASON_GET_INFO_HEADER:
            return Describe(SheetOf(info), reinterpret_cast<PROPSHEETUI_INFO_HEADER*>(parameter));
        case PROPSHEETUI_REASON_DESTROY:
            delete SheetOf(info);
            info.UserData = 0;
            return kSheetDone;
        case PROPSHEETUI_REASON_SET_RESULT:
            if (!parameter) throw Win32Error(ERROR_INVALID_PARAMETER);
            info.Result = reinterpret_cast<const SETRESULT_INFO*>(parameter)->Result;
            return kSheetDone;
        default:
            return parameter;
    }
}

const wchar_t* CheckedPrinterName(const wchar_t* name) {
    if (!name || std::wcslen(name) > kMaxPrinterNameLength) throw Win32Error(ERROR_INVALID_PRINTER_NAME);
    return name;
}
