// The dialog that asks what to print, where and how.
#pragma once

#include <span>
#include <vector>

#include "viewovd/dialogs/dialog.h"
#include "viewovd/dialogs/language.h"
#include "viewovd/print/settings.h"

constexpr Phrase kInvalidPages{L"Invalid Page NO", L"非法的打印页码！"};

class CKXPDlgPrn : public CKXWDlg {
public:
    // The user's choice, once the dialog has been ended with OK.
    const PrintSettings& Settings() const { return settings_; }

private:
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void Start();
    void ListPrinters();
    void FillList(int itemId, std::span<const Phrase> choices, int selected) const;
    int Selection(int itemId) const { return SendToItem(itemId, CB_GETCURSEL); }
    // Null when there is none.
    const std::wstring* SelectedPrinter() const;

    void ShowPrinter() const;
    void ShowPrinterProperties() const;
    void EnableFields() const;
    PrintSettings ReadFields() const;
    bool Accept();

    PrintSettings settings_;
    std::vector<std::wstring> printers_;
};
