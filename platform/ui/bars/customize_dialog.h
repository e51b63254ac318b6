// The dialog in which the user shows, makes and changes toolbars. Every change takes effect at once.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/frame_site.h"
#include "platform/ui/layout/bar_layout.h"

class CustomizeDialog : public Dialog {
public:
    CustomizeDialog(FrameSite& site, BarLayout& bars, const BarLayout& standard);

private:
    void OnInit() override;
    void OnCommand(UINT id, UINT code) override;
    void OnNotify(const NMHDR& header) override;

    void ListToolbars(UINT selected);
    void ListCommands();
    void ListButtons(int selected);
    void EnableControls();
    // Shows a change of the selected toolbar's buttons.
    void Apply(int selectedButton);

    BarState* ToolbarAt(int row);
    BarState* SelectedToolbar();
    int SelectedButton() const;
    UINT SelectedCommand() const;
    UINT FreeToolbarId() const;

    void NewToolbar();
    void RenameToolbar(BarState& bar);
    void DeleteToolbar(BarState& bar);
    void ResetToolbar(BarState& bar);
    void ChangeButtons(UINT id, std::vector<BarButton>& buttons);

    FrameSite& site_;
    BarLayout& bars_;
    const BarLayout& standard_;
    bool listing_ = false;
};
