// SetupLauncher: lets an administrator choose the packages, and runs them one after the other.
#include <windows.h>
// After windows.h, on which it relies.
#include <commctrl.h>

#include "platform/win/text.h"
#include "tools/setuplauncher/administrator.h"
#include "tools/setuplauncher/packages.h"
#include "tools/setuplauncher/selection_dialog.h"

namespace {

int Fail(const std::wstring& message) {
    MessageBoxW(nullptr, message.c_str(), kMessageCaption, MB_OK | MB_ICONWARNING);
    return EXIT_FAILURE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    if (!IsAdministrator()) return Fail(L"You should login as administrator account to install Orvela.");

    // Told at the end, so that one package's failure does not hold up the other.
    std::wstring failures;
    for (const std::wstring& package : CShellInstDlg().Run()) {
        const DWORD error = RunPackage(package);
        if (error != ERROR_SUCCESS) failures += package + L" was not installed: " + ErrorText(error) + L'\n';
    }
    return failures.empty() ? EXIT_SUCCESS : Fail(failures);
}
