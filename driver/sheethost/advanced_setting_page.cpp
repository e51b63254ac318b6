#include "driver/sheethost/advanced_setting_page.h"

#include <shlobj.h>
#include <windowsx.h>

#include "driver/sheethost/resource.h"

using namespace printer_data;

namespace {

constexpr struct {
    int box;
    uint32_t bit;
} kOptionBoxes[] = {
    {IDC_SHOW_PROGRESS, kShowProgress},
    {IDC_OVERWRITE, kOverwrite},
    {IDC_AUTOMATIC_NAME, kAutomaticName},
    {IDC_OPEN_SAVED, kOpenSaved},
};

int CALLBACK SelectStartFolder(HWND browser, UINT message, LPARAM, LPARAM folder) {
    if (message == BFFM_INITIALIZED) SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, folder);
    return 0;
}

std::optional<std::wstring> BrowseForFolder(HWND owner, const std::wstring& start) {
    // The browser needs COM, which the application that shows the sheet may not have started.
    const HRESULT com = CoInitialize(nullptr);
    const ScopeExit endCom([com] {
        if (SUCCEEDED(com)) CoUninitialize();
    });
    wchar_t displayName[MAX_PATH];
    BROWSEINFOW request{.hwndOwner = owner,
                        .pszDisplayName = displayName,
                        .lpszTitle = L"请选择保存路径",
                        .ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN,
                        .lpfn = SelectStartFolder,
                        .lParam = reinterpret_cast<LPARAM>(start.c_str())};
    const Unique<LPITEMIDLIST, CoTaskMemFree> chosen(SHBrowseForFolderW(&request));
    wchar_t path[MAX_PATH];
    if (!chosen || !SHGetPathFromIDListW(chosen.get(), path)) return std::nullopt;
    return path;
}

}  // namespace

CAdvancedSettingPage::CAdvancedSettingPage(const std::wstring& printerName)
    : CSheetPage(IDD_ADVANCED_SETTING, L"Advanced Setting", printerName) {}

void CAdvancedSettingPage::Load(const SettingsReader& stored) {
    for (const uint32_t resolution : kOfferedResolutions) {
        ComboBox_AddString(GetDlgItem(Window(), IDC_RESOLUTION), std::to_wstring(resolution).c_str());
    }
    values_ = {};
    values_.embedding.mode = stored.Number(IDS_EMBED_MODE).value_or(kEmbedNone);
    if (values_.embedding.mode == kEmbedListed) values_.embedding.faces = stored.Text(IDS_EMBED_FONTS).value_or(L"");
    values_.resolution = stored.Number(IDS_RESOLUTION).value_or(kDefaultResolution);
    if (const auto folder = stored.Text(IDS_AUTOMATIC_FOLDER); folder && folder->size() < MAX_PATH)
        values_.folder = *folder;
    values_.options = stored.Number(IDS_OPTIONS).value_or(kDefaultOptions);
    Show();
}

void CAdvancedSettingPage::Save(const SettingsWriter& stored) {
    ReadControls();
    stored.Write(IDS_EMBED_MODE, values_.embedding.mode);
    if (!values_.embedding.faces.empty()) stored.Write(IDS_EMBED_FONTS, values_.embedding.faces);
    stored.Write(IDS_RESOLUTION, values_.resolution);
    stored.Write(IDS_AUTOMATIC_FOLDER, values_.folder);
    stored.Write(IDS_OPTIONS, values_.options);
}

void CAdvancedSettingPage::OnClick(int control) {
    switch (control) {
        case IDC_DEFAULT:
            values_ = {};
            return Show();
        case IDC_AUTOMATIC_NAME:
            return EnableBrowse();
        case IDC_EMBEDDING:
            return ChooseEmbedding();
        case IDC_BROWSE:
            return ChooseFolder();
    }
}

void CAdvancedSettingPage::Show() const {
    const HWND resolutions = GetDlgItem(Window(), IDC_RESOLUTION);
    ComboBox_SetCurSel(resolutions, ComboBox_FindString(resolutions, -1, std::to_wstring(values_.resolution).c_str()));
    SetDlgItemTextW(Window(), IDC_FOLDER, values_.folder.c_str());
    for (const auto& option : kOptionBoxes) {
        CheckDlgButton(Window(), option.box, values_.options & option.bit ? BST_CHECKED : BST_UNCHECKED);
    }
    EnableBrowse();
}

void CAdvancedSettingPage::EnableBrowse() const {
    EnableWindow(GetDlgItem(Window(), IDC_BROWSE), IsDlgButtonChecked(Window(), IDC_AUTOMATIC_NAME));
}

void CAdvancedSettingPage::ReadControls() {
    // A stored resolution that the box does not offer stays until the user picks one.
    const size_t selected = ComboBox_GetCurSel(GetDlgItem(Window(), IDC_RESOLUTION));
    if (selected < std::size(kOfferedResolutions)) values_.resolution = kOfferedResolutions[selected];
    values_.options = 0;
    for (const auto& option : kOptionBoxes) {
        if (IsDlgButtonChecked(Window(), option.box)) values_.options |= option.bit;
    }
}

void CAdvancedSettingPage::ChooseEmbedding() {
    CEmbedFontList dialog(values_.embedding);
    if (dialog.DoModal(Window()) == IDOK) values_.embedding = dialog.GetResult();
}

void CAdvancedSettingPage::ChooseFolder() {
    values_.folder = BrowseForFolder(Window(), values_.folder).value_or(values_.folder);
    SetDlgItemTextW(Window(), IDC_FOLDER, values_.folder.c_str());
}
