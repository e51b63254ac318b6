// The dialog in which the user chooses what to install.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/dialog.h"

constexpr wchar_t kMessageCaption[] = L"Orvela install";

class CShellInstDlg : Dialog {
public:
    CShellInstDlg();

    // The file names of the chosen packages, in the order to run them; none when the user has left.
    std::vector<std::wstring> Run();

private:
    void OnInit() override;
    void OnCommand(UINT id, UINT code) override;
    void OnInstall();
    void OnExit();

    std::vector<std::wstring> selection_;
};
