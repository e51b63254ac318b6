// The page for the margins.
#pragma once

#include "driver/sheethost/sheet_page.h"

class CPageSettingPage : public CSheetPage {
public:
    explicit CPageSettingPage(const std::wstring& printerName);

private:
    void Load(const SettingsReader& stored) override;
    void Save(const SettingsWriter& stored) override;
    void OnClick(int control) override;
};
