// The document properties: the device mode, and the sheet with SheetHost's pages.
#include <span>

#include "driver/drvpanel/dev_mode.h"
#include "driver/drvpanel/resource.h"
#include "driver/drvpanel/sheet_host.h"
#include "driver/drvpanel/sheets.h"

namespace {

class DocumentSheet : public Sheet {
public:
    explicit DocumentSheet(const wchar_t* printerName) : Sheet(LoadText(IDS_TITLE)) {
        if (!host_) throw Win32Error(ERROR_MOD_NOT_FOUND);
        const AgentOpenArgs arguments{printerName};
        agent_ = host_.KXCPSUI_Create(&arguments);
        ThrowLastErrorUnless(agent_);
    }
    ~DocumentSheet() override { host_.KXCPSUI_Destroy(agent_); }

    LONG AddPages(const PROPSHEETUI_INFO& info) override {
        const SheetAgent& agent = *host_.KXCPSUI_GetData(agent_);
        bool added = false;
        for (const SheetPageInfo& page : std::span(agent.pages, agent.pageCount)) {
            PROPSHEETPAGEW description = Describe(page);
            added |= 0 != info.pfnComPropSheet(info.hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW,
                                               reinterpret_cast<LPARAM>(&description), 0);
        }
        return added ? kSheetDone : kSheetFailed;
    }

private:
    // The record ends after its activation context, as it did when Windows XP came out.
    PROPSHEETPAGEW Describe(const SheetPageInfo& page) const {
        return {.dwSize = offsetof(PROPSHEETPAGEW, hActCtx) + sizeof(HANDLE),
                .dwFlags = PSP_USEICONID | PSP_USETITLE,
                .hInstance = host_.Module(),
                .pszTemplate = MAKEINTRESOURCEW(page.templateId),
                .pszIcon = MAKEINTRESOURCEW(page.iconId),
                .pszTitle = page.title,
                .pfnDlgProc = page.proc,
                .lParam = reinterpret_cast<LPARAM>(page.binding)};
    }

    const SheetHostLibrary host_ = LoadSheetHost();
    SheetAgent* agent_ = nullptr;
};

// The output's size is not checked: some spoolers fill cbOut from the buffer's own, still unwritten, bytes.
void GiveDevMode(const DOCUMENTPROPERTYHEADER& header) {
    const bool wanted = (header.fMode & (DM_UPDATE | DM_COPY)) && !(header.fMode & DM_NOPERMISSION);
    if (wanted && header.pdmOut) CopyDevMode(header.pdmIn, *header.pdmOut);
}

LONG AnswerWithoutSheet(DOCUMENTPROPERTYHEADER& header) {
    if (header.fMode == 0 || !header.pdmOut) return header.cbOut = sizeof(DEVMODEW);
    GiveDevMode(header);
    return kSheetDone;
}

}  // namespace

LONG WINAPI DrvDocumentPropertySheets(PROPSHEETUI_INFO* info, LPARAM parameter) {
    return SheetAnswer([&] {
        auto* header = reinterpret_cast<DOCUMENTPROPERTYHEADER*>(info ? info->lParamInit : parameter);
        if (!header) throw Win32Error(ERROR_INVALID_DATA);
        if (!info) return AnswerWithoutSheet(*header);
        return ServeSheet(*info, parameter, [&] {
            // The pages change nothing in the device mode, but a caller that asked for one will use it.
            GiveDevMode(*header);
            return std::make_unique<DocumentSheet>(CheckedPrinterName(header->pszPrinterName));
        });
    });
}
