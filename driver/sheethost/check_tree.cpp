#include "driver/sheethost/check_tree.h"

#include <windowsx.h>

#include "driver/sheethost/resource.h"
#include "platform/win/library.h"

namespace {

constexpr int kImageWidth = 13;
constexpr COLORREF kTransparent = RGB(255, 255, 255);
constexpr int kItemHeight = 16;

UINT StateBits(CCheckTree::Check check) {
    return INDEXTOSTATEIMAGEMASK(static_cast<UINT>(check));
}

}  // namespace

void CCheckTree::Attach(HWND tree) {
    if (tree_) return;
    tree_ = tree;
    stateImages_.reset(ImageList_LoadBitmap(ThisModule(), MAKEINTRESOURCEW(IDB_CHECKS), kImageWidth, 1, kTransparent));
    SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_STATE, reinterpret_cast<LPARAM>(stateImages_.get()));
    SendMessageW(tree, TVM_SETITEMHEIGHT, kItemHeight, 0);
    SetWindowLongPtrW(tree, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previousProc_ = SubclassWindow(tree, SubclassProc);
}

HTREEITEM CCheckTree::InsertItem(HTREEITEM parent, const std::wstring& text) const {
    TVINSERTSTRUCTW insertion{.hParent = parent, .hInsertAfter = TVI_LAST};
    insertion.item = {.mask = TVIF_TEXT | TVIF_STATE,
                      .state = StateBits(Check::Unchecked),
                      .stateMask = TVIS_STATEIMAGEMASK,
                      .pszText = const_cast<wchar_t*>(text.c_str())};
    return TreeView_InsertItem(tree_, &insertion);
}

std::wstring CCheckTree::GetItemText(HTREEITEM item) const {
    wchar_t text[MAX_PATH] = L"";
    TVITEMW query{.mask = TVIF_TEXT, .hItem = item, .pszText = text, .cchTextMax = std::size(text)};
    return TreeView_GetItem(tree_, &query) ? query.pszText : L"";
}

std::vector<HTREEITEM> CCheckTree::Children(HTREEITEM item) const {
    std::vector<HTREEITEM> children;
    for (HTREEITEM child = TreeView_GetChild(tree_, item); child; child = TreeView_GetNextSibling(tree_, child)) {
        children.push_back(child);
    }
    return children;
}

void CCheckTree::SortAndExpand(HTREEITEM item) const {
    SendMessageW(tree_, TVM_SORTCHILDREN, FALSE, reinterpret_cast<LPARAM>(item));
    SendMessageW(tree_, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(item));
}

CCheckTree::Check CCheckTree::GetCheck(HTREEITEM item) const {
    const UINT state = TreeView_GetItemState(tree_, item, TVIS_STATEIMAGEMASK) & TVIS_STATEIMAGEMASK;
    return static_cast<Check>(state / INDEXTOSTATEIMAGEMASK(1));
}

void CCheckTree::SetCheck(HTREEITEM item, bool checked) const {
    const Check check = checked ? Check::Checked : Check::Unchecked;
    ShowCheck(item, check);
    for (const HTREEITEM child : Children(item)) {
        ShowCheck(child, check);
    }
    while ((item = TreeView_GetParent(tree_, item))) {
        ShowCheck(item, SumOfChildren(item));
    }
}

void CCheckTree::ShowCheck(HTREEITEM item, Check check) const {
    TVITEMW change{.mask = TVIF_STATE, .hItem = item, .state = StateBits(check), .stateMask = TVIS_STATEIMAGEMASK};
    SendMessageW(tree_, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change));
}

CCheckTree::Check CCheckTree::SumOfChildren(HTREEITEM item) const {
    bool anyUnchecked = false;
    bool anyOther = false;
    for (HTREEITEM child = TreeView_GetChild(tree_, item); child; child = TreeView_GetNextSibling(tree_, child)) {
        (GetCheck(child) == Check::Unchecked ? anyUnchecked : anyOther) = true;
        if (anyUnchecked && anyOther) return Check::Partly;
    }
    return anyUnchecked ? Check::Unchecked : Check::Checked;
}

HTREEITEM CCheckTree::ItemToggledBy(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (message == WM_KEYDOWN && wParam == VK_SPACE) return TreeView_GetSelection(tree_);
    if (message != WM_LBUTTONDOWN) return nullptr;
    TVHITTESTINFO hit{.pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}};
    const HTREEITEM item = TreeView_HitTest(tree_, &hit);
    return hit.flags & TVHT_ONITEMSTATEICON ? item : nullptr;
}

LRESULT CALLBACK CCheckTree::SubclassProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto& self = *reinterpret_cast<const CCheckTree*>(GetWindowLongPtrW(tree, GWLP_USERDATA));
    if (const HTREEITEM item = self.ItemToggledBy(message, wParam, lParam)) {
        Guarded(false, [&] {
            self.SetCheck(item, self.GetCheck(item) == Check::Unchecked);
            return true;
        });
    }
    return CallWindowProcW(self.previousProc_, tree, message, wParam, lParam);
}
