#include "driver/sheethost/page_setting_page.h"

#include "api/printer_data.h"
#include "driver/sheethost/resource.h"

namespace {

constexpr struct {
    int edit;
    const wchar_t* value;
} kMargins[] = {
    {IDC_MARGIN_LEFT, printer_data::kMarginLeft},
    {IDC_MARGIN_TOP, printer_data::kMarginTop},
    {IDC_MARGIN_RIGHT, printer_data::kMarginRight},
    {IDC_MARGIN_BOTTOM, printer_data::kMarginBottom},
};

}  // namespace

CPageSettingPage::CPageSettingPage(const std::wstring& printerName)
    : CSheetPage(IDD_PAGE_SETTING, L"Page Setting", printerName) {}

void CPageSettingPage::Load(const SettingsReader& stored) {
    for (const auto& margin : kMargins) {
        SetDlgItemInt(Window(), margin.edit, stored.Number(margin.value).value_or(0), FALSE);
    }
}

void CPageSettingPage::Save(const SettingsWriter& stored) {
    for (const auto& margin : kMargins) {
        stored.Write(margin.value, GetDlgItemInt(Window(), margin.edit, nullptr, FALSE));
    }
}

void CPageSettingPage::OnClick(int control) {
    if (control != IDC_DEFAULT) return;
    for (const auto& margin : kMargins) {
        SetDlgItemInt(Window(), margin.edit, 0, FALSE);
    }
}
