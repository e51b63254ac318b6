// Check boxes with three states in a tree view: an item shows whether none, some or all of its children are checked.
#pragma once

#include <string>
#include <vector>

#include "platform/win/handle.h"
#include "platform/win/scope.h"
// After windows.h, on which it relies.
#include <commctrl.h>

class CCheckTree : Pinned {
public:
    // The numbers are those of the state images.
    enum class Check { Unchecked = 1, Partly = 2, Checked = 3 };

    // Once. This object must outlive the window.
    void Attach(HWND tree);

    // As the last child, unchecked.
    HTREEITEM InsertItem(HTREEITEM parent, const std::wstring& text) const;
    std::wstring GetItemText(HTREEITEM item) const;
    std::vector<HTREEITEM> Children(HTREEITEM item) const;
    void SortAndExpand(HTREEITEM item) const;

    Check GetCheck(HTREEITEM item) const;
    // The item's children follow it, and its ancestors are brought into line.
    void SetCheck(HTREEITEM item, bool checked) const;

private:
    static LRESULT CALLBACK SubclassProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam);
    HTREEITEM ItemToggledBy(UINT message, WPARAM wParam, LPARAM lParam) const;
    void ShowCheck(HTREEITEM item, Check check) const;
    Check SumOfChildren(HTREEITEM item) const;

    HWND tree_ = nullptr;
    Unique<HIMAGELIST, ImageList_Destroy> stateImages_;
    WNDPROC previousProc_ = nullptr;
};
