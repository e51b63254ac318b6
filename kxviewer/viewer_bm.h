// The bookmark control: the outline of a viewer's document as a tree.
#pragma once

#include <windows.h>
// It needs windows.h first.
#include <commctrl.h>

#include "kxviewer/viewer_pane.h"
#include "platform/com/control/control.h"

class CViewerBM : public DualControl<IViewerBM>, public ViewerPane {
public:
    using Own = OwnObject<CViewerBM, IViewerBM>;

    CViewerBM();

    STDMETHODIMP Refresh() override;
    STDMETHODIMP get_HWND(LONG_PTR* window) override;
    STDMETHODIMP get_Interf(IViewerBM** self) override;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnCreate();
    void OnNotify(const NMHDR& header);
    void OnTreeSelChanged(const NMTREEVIEWW& change);
    void OnPropertiesChanged() override;
    void FillTree(const ViewDocLink& link) const;
    HTREEITEM AddItem(HTREEITEM parent, ViewBMItem bookmark, std::wstring label) const;

    Unique<HIMAGELIST, ImageList_Destroy> images_;
    HWND tree_ = nullptr;
    Own own_{this};
};
