// The agent: the pages of one property sheet, described for DrvPanel.
#include "api/sheet_host.h"
#include "driver/sheethost/advanced_setting_page.h"
#include "driver/sheethost/page_setting_page.h"
#include "platform/win/error.h"

namespace {

class Agent : public SheetAgent, Pinned {
public:
    explicit Agent(const std::wstring& printerName)
        : SheetAgent{{1, 101, 0, 0}, kPageCount, infos_, bindings_}, margins_(printerName), advanced_(printerName) {
        Describe(0, margins_);
        Describe(1, advanced_);
    }

private:
    static constexpr uint32_t kPageCount = 2;

    void Describe(size_t index, CSheetPage& page) {
        bindings_[index] = {this, &page};
        infos_[index] = {0, page.TemplateId(), &bindings_[index], page.Title(), SheetPageProc};
    }

    CPageSettingPage margins_;
    CAdvancedSettingPage advanced_;
    SheetPageInfo infos_[kPageCount];
    SheetPageBinding bindings_[kPageCount];
};

}  // namespace

SheetAgent* WINAPI KXCPSUI_Create(const AgentOpenArgs* arguments) {
    SheetAgent* agent = nullptr;
    SucceedsOrSetsLastError([&] {
        if (!arguments || !arguments->printerName) throw Win32Error(ERROR_INVALID_PARAMETER);
        const std::wstring printerName = arguments->printerName;
        if (printerName.empty() || printerName.size() > kMaxPrinterNameLength) {
            throw Win32Error(ERROR_INVALID_PRINTER_NAME);
        }
        agent = new Agent(printerName);
    });
    return agent;
}

BOOL WINAPI KXCPSUI_Destroy(SheetAgent* agent) {
    delete static_cast<Agent*>(agent);
    return TRUE;
}

SheetAgent* WINAPI KXCPSUI_GetData(SheetAgent* agent) {
    return agent && agent->bindings ? agent : nullptr;
}
