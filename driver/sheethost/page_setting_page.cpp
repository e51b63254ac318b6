#include "driver/sheethost/page_setting_page.h"

#include "driver/sheethost/resource.h"

namespace {

constexpr struct {
    int edit;
    UINT value;
} kMargins[] = {
    {IDC_MARGIN_LEFT, IDS_MARGIN_LEFT},
    {IDC_MARGIN_TOP, IDS_MARGIN_TOP},
    {IDC_MARGIN_RIGHT, IDS_MARGIN_RIGHT},
    {IDC_MARGIN_BOTTOM, IDS_MARGIN_BOTTOM},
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
