#include "tools/setuplauncher/packages.h"

#include <shellapi.h>

#include "platform/win/error.h"
#include "platform/win/library.h"

DWORD RunPackage(const std::wstring& fileName) {
    return ErrorCodeOf([&] {
        const std::wstring path = BesideModule(fileName);
        // Without the shell's own message, since the launcher tells of every failure itself.
        SHELLEXECUTEINFOW start{
            .cbSize = sizeof start, .fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI, .lpFile = path.c_str()};
        ThrowLastErrorUnless(GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES && ShellExecuteExW(&start));
        const UniqueHandle installer(start.hProcess);
        WaitForSingleObject(installer.get(), INFINITE);
        DWORD outcome = ERROR_SUCCESS;
        ThrowLastErrorUnless(GetExitCodeProcess(installer.get(), &outcome));
        if (outcome != ERROR_SUCCESS_REBOOT_REQUIRED && outcome != ERROR_SUCCESS_REBOOT_INITIATED)
            ThrowIfError(outcome);
    });
}
