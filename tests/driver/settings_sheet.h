// The queue's document settings, shown by the spooler and worked as a user works them.
#pragma once

#include <map>

#include "driver/sheethost/resource.h"
#include "tests/support/dialogs.h"
// After windows.h, on which it relies.
#include <commctrl.h>

// Lets the visitor work the sheet, and cancels it if it is left open.
void VisitSheet(const std::function<void(HWND sheet)>& visitor);

// These bring the page to the front.
HWND MarginsPage(HWND sheet);
HWND AdvancedPage(HWND sheet);

void PressOk(HWND sheet);

// Returns once the click has been dealt with, with any dialog that it opens.
void Click(HWND page, int button);

// Goes through the folder browser.
void BrowseTo(HWND page, const std::wstring& folder, int button = IDOK);

class FontTree {
public:
    enum Check { kUnchecked = 1, kPartly, kChecked };
    static constexpr wchar_t kRoot[] = L"All Fonts";

    explicit FontTree(HWND dialog);

    // In the order shown.
    const std::vector<std::wstring>& Families() const { return families_; }
    Check CheckOf(const std::wstring& item) const;

    void ClickBox(const std::wstring& item) const { ClickOn(item, TVHT_ONITEMSTATEICON); }
    void ClickText(const std::wstring& item) const { ClickOn(item, TVHT_ONITEMLABEL); }
    void PressSpaceOn(const std::wstring& item) const;

private:
    std::wstring Remember(HTREEITEM item);
    void ClickOn(const std::wstring& item, UINT part) const;

    HWND tree_;
    std::vector<std::wstring> families_;
    std::map<std::wstring, HTREEITEM> items_;
};

// Goes through the embedding dialog.
void VisitFontTree(HWND page, const std::function<void(const FontTree& tree)>& visitor, int button = IDOK);
