// The printer's own properties: a sheet that shows the papers and changes nothing.
#include "driver/drvpanel/resource.h"
#include "driver/drvpanel/sheet_host.h"
#include "driver/drvpanel/sheets.h"

namespace {

constexpr WORD kCallerVersion = 0x310;
constexpr WORD kItemVersion = 0x3FF;
constexpr BYTE kPaperItemPage = 2;

LONG APIENTRY DeviceSheetCallback(CPSUICBPARAM* call) {
    switch (call->Reason) {
        case CPSUICB_REASON_APPLYNOW:
            return CPSUICB_ACTION_ITEMS_APPLIED;
        case CPSUICB_REASON_ITEMS_REVERTED:
            return CPSUICB_ACTION_REINIT_ITEMS;
        default:
            return CPSUICB_ACTION_NONE;
    }
}

// The host keeps pointers to all of these records while it shows the sheet.
class DeviceSheet : public Sheet {
public:
    explicit DeviceSheet(const wchar_t* printerName) : Sheet(printerName) {
        for (PaperInfo& paper : papers_) {
            choices_.push_back({.cbSize = sizeof(OPTPARAM), .pData = paper.name});
        }
        list_.Count = choices_.size();
        list_.pOptParam = choices_.data();
    }

    LONG AddPages(const PROPSHEETUI_INFO& info) override {
        LONG result = kSheetDone;
        const bool added = info.pfnComPropSheet(info.hComPropSheet, CPSFUNC_ADD_PCOMPROPSHEETUIW,
                                                reinterpret_cast<LPARAM>(&page_), reinterpret_cast<LPARAM>(&result));
        return added ? kSheetDone : result;
    }

private:
    std::vector<PaperInfo> papers_ = LoadPapers().value_or(std::vector<PaperInfo>());
    std::vector<OPTPARAM> choices_;
    OPTTYPE list_{.cbSize = sizeof(OPTTYPE),
                  .Type = TVOT_COMBOBOX,
                  .Style = OTS_LBCB_PROPPAGE_LBUSECB | OTS_LBCB_PROPPAGE_CBUSELB};
    OIEXT extension_{.cbSize = sizeof(OIEXT)};
    OPTITEM item_{.cbSize = sizeof(OPTITEM),
                  .Level = 1,
                  .DlgPageIdx = kPaperItemPage,
                  .Flags = OPTIF_COLLAPSE | OPTIF_HAS_POIEXT,
                  .pName = MAKEINTRESOURCEW(IDS_PAPER),
                  .pOptType = &list_,
                  .pOIExt = &extension_};
    COMPROPSHEETUI page_{.cbSize = sizeof(COMPROPSHEETUI),
                         .Flags = CPSUIF_UPDATE_PERMISSION,
                         .hInstCaller = ThisModule(),
                         .pCallerName = MAKEINTRESOURCEW(IDS_TITLE),
                         .pfnCallBack = DeviceSheetCallback,
                         .pOptItem = &item_,
                         .pDlgPage = CPSUI_PDLGPAGE_PRINTERPROP,
                         .cOptItem = 1,
                         .IconID = IDI_PRINTER,
                         .pOptItemName = const_cast<wchar_t*>(Title().c_str()),
                         .CallerVersion = kCallerVersion,
                         .OptItemVersion = kItemVersion};
};

}  // namespace

LONG WINAPI DrvDevicePropertySheets(PROPSHEETUI_INFO* info, LPARAM parameter) {
    return SheetAnswer([&] {
        if (!info || !info->lParamInit) throw Win32Error(ERROR_INVALID_DATA);
        const auto& header = *reinterpret_cast<const DEVICEPROPERTYHEADER*>(info->lParamInit);
        return ServeSheet(*info, parameter,
                          [&] { return std::make_unique<DeviceSheet>(CheckedPrinterName(header.pszPrinterName)); });
    });
}
