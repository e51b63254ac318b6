// The dialog in which the user chooses what to install.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

constexpr wchar_t kMessageCaption[] = L"Orvela install";

class CShellInstDlg {
public:
    // The file names of the chosen packages, in the order to run them; none when the user has left.
    std::vector<std::wstring> Run();

private:
    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND dialog);
    void OnInstall(HWND dialog);
    void OnExit(HWND dialog);

    std::vector<std::wstring> selection_;
};
