#include "tests/driver/settings_sheet.h"

#include <shlobj.h>

#include "tests/support/printer_data.h"
#include "tests/support/test.h"

namespace {

HWND PageTitled(HWND sheet, int index, const std::wstring& title) {
    wchar_t text[64] = L"";
    TCITEMW tab{.mask = TCIF_TEXT, .pszText = text, .cchTextMax = std::size(text)};
    SendMessageW(PropSheet_GetTabControl(sheet), TCM_GETITEMW, index, reinterpret_cast<LPARAM>(&tab));
    CHECK(text == title);
    SendMessageW(sheet, PSM_SETCURSEL, index, 0);
    return PropSheet_GetCurrentPageHwnd(sheet);
}

// Clicks a button, lets the step work the dialog that opens, and closes that with one of its buttons.
void ThroughDialog(HWND page, int opener, int closer, const DialogScript::Step& step) {
    const DialogScript script({[&](HWND dialog) {
        CHECK_NOTHROW(step(dialog));
        Press(dialog, closer);
    }});
    Click(page, opener);
    REQUIRE(script.Shown().size() == 1);
}

}  // namespace

void VisitSheet(const std::function<void(HWND sheet)>& visitor) {
    const DialogScript script({[&](HWND sheet) {
        CHECK_NOTHROW(visitor(sheet));
        if (PropSheet_GetCurrentPageHwnd(sheet)) PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        PostMessageW(sheet, WM_NULL, 0, 0);
    }});
    DocumentPropertiesW(nullptr, TestPrinter(), const_cast<wchar_t*>(kQueueName), nullptr, nullptr, DM_IN_PROMPT);
    REQUIRE(script.Shown().size() == 1);
}

HWND MarginsPage(HWND sheet) {
    return PageTitled(sheet, 0, L"Page Setting");
}

HWND AdvancedPage(HWND sheet) {
    return PageTitled(sheet, 1, L"Advanced Setting");
}

void PressOk(HWND sheet) {
    SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
}

void Click(HWND page, int button) {
    REQUIRE(IsWindowEnabled(GetDlgItem(page, button)));
    SendDlgItemMessageW(page, button, BM_CLICK, 0, 0);
}

void BrowseTo(HWND page, const std::wstring& folder, int button) {
    ThroughDialog(page, IDC_BROWSE, button, [&](HWND browser) {
        SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
    });
}

void VisitFontTree(HWND page, const std::function<void(const FontTree& tree)>& visitor, int button) {
    ThroughDialog(page, IDC_EMBEDDING, button, [&](HWND dialog) { visitor(FontTree(dialog)); });
}

FontTree::FontTree(HWND dialog) : tree_(GetDlgItem(dialog, IDC_FONT_TREE)) {
    const HTREEITEM root = TreeView_GetRoot(tree_);
    Remember(root);
    for (HTREEITEM item = TreeView_GetChild(tree_, root); item; item = TreeView_GetNextSibling(tree_, item)) {
        families_.push_back(Remember(item));
    }
}

std::wstring FontTree::Remember(HTREEITEM item) {
    wchar_t text[128] = L"";
    TVITEMW query{.mask = TVIF_TEXT, .hItem = item, .pszText = text, .cchTextMax = std::size(text)};
    SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    items_[text] = item;
    return text;
}

FontTree::Check FontTree::CheckOf(const std::wstring& item) const {
    return static_cast<Check>(TreeView_GetItemState(tree_, items_.at(item), TVIS_STATEIMAGEMASK) >> 12);
}

void FontTree::PressSpaceOn(const std::wstring& item) const {
    SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(items_.at(item)));
    SendMessageW(tree_, WM_KEYDOWN, VK_SPACE, 0);
}

void FontTree::ClickOn(const std::wstring& item, UINT part) const {
    SendMessageW(tree_, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(items_.at(item)));
    RECT row;
    std::memcpy(&row, &items_.at(item), sizeof(HTREEITEM));
    REQUIRE(SendMessageW(tree_, TVM_GETITEMRECT, FALSE, reinterpret_cast<LPARAM>(&row)));
    TVHITTESTINFO hit{.pt = {0, (row.top + row.bottom) / 2}};
    while (TreeView_HitTest(tree_, &hit) && !(hit.flags & part)) {
        ++hit.pt.x;
    }
    REQUIRE((hit.flags & part));
    // The tree waits for the release before it returns from the press.
    const LPARAM place = MAKELPARAM(hit.pt.x, hit.pt.y);
    PostMessageW(tree_, WM_LBUTTONUP, 0, place);
    SendMessageW(tree_, WM_LBUTTONDOWN, MK_LBUTTON, place);
}
