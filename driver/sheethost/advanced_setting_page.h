// The page for the resolution, the output options, the automatic folder and font embedding.
#pragma once

#include "driver/sheethost/embed_font_list.h"
#include "driver/sheethost/sheet_page.h"

class CAdvancedSettingPage : public CSheetPage {
public:
    explicit CAdvancedSettingPage(const std::wstring& printerName);

private:
    struct Values {
        uint32_t resolution = printer_data::kDefaultResolution;
        uint32_t options = printer_data::kDefaultOptions;
        std::wstring folder = L"C:\\";
        Embedding embedding;
    };

    void Load(const SettingsReader& stored) override;
    void Save(const SettingsWriter& stored) override;
    void OnClick(int control) override;

    void Show() const;
    void EnableBrowse() const;
    void ReadControls();
    void ChooseEmbedding();
    void ChooseFolder();

    Values values_;
};
