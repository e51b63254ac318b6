// What the settings pages share: they load when their window is made and save when the sheet applies.
#pragma once

#include "driver/sheethost/settings_key.h"
#include "platform/win/scope.h"

class CSheetPage : Pinned {
public:
    virtual ~CSheetPage() = default;

    uint32_t TemplateId() const { return templateId_; }
    const wchar_t* Title() const { return title_; }

    // Answers as a dialog procedure does.
    INT_PTR OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    CSheetPage(uint32_t templateId, const wchar_t* title, std::wstring printerName)
        : templateId_(templateId), title_(title), printerName_(std::move(printerName)) {}

    HWND Window() const { return window_; }

    virtual void Load(const SettingsReader& stored) = 0;
    virtual void Save(const SettingsWriter& stored) = 0;
    virtual void OnClick(int control) = 0;

private:
    INT_PTR OnNotify(UINT code);
    // Tells the user when the settings cannot be stored.
    bool Apply();

    uint32_t templateId_;
    const wchar_t* title_;
    std::wstring printerName_;
    HWND window_ = nullptr;
};

// The dialog procedure of every page. The page's application value is its SheetPageBinding.
INT_PTR CALLBACK SheetPageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
