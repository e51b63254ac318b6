#include "driver/queue/system_files.h"

#include "platform/win/error.h"
#include "platform/win/handle.h"

namespace {

// A copy keeps both the size and the time of its source.
bool IsCopyOf(const std::wstring& source, const std::wstring& target) {
    WIN32_FILE_ATTRIBUTE_DATA a, b;
    return GetFileAttributesExW(source.c_str(), GetFileExInfoStandard, &a) &&
           GetFileAttributesExW(target.c_str(), GetFileExInfoStandard, &b) && a.nFileSizeLow == b.nFileSizeLow &&
           CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0;
}

}  // namespace

std::wstring SystemFolder() {
    wchar_t folder[MAX_PATH];
    ThrowLastErrorUnless(GetSystemDirectoryW(folder, std::size(folder)));
    return std::wstring(folder) + L'\\';
}

std::wstring DriverFolder() {
    wchar_t folder[MAX_PATH];
    DWORD size = 0;
    ThrowLastErrorUnless(
        GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder), sizeof folder, &size));
    return std::wstring(folder) + L'\\';
}

bool IsFile(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void InstallFile(const std::wstring& source, const std::wstring& target) {
    ThrowLastErrorUnless(IsFile(source));
    if (IsCopyOf(source, target)) return;
    RemoveFile(target);
    ThrowLastErrorUnless(CopyFileW(source.c_str(), target.c_str(), FALSE));
    // A source on a disc is read-only, and its copy could never be replaced.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

void RemoveFile(const std::wstring& path) {
    if (!IsFile(path) || DeleteFileW(path.c_str())) return;
    const std::wstring aside = path + L'.' + std::to_wstring(GetTickCount());
    ThrowLastErrorUnless(MoveFileW(path.c_str(), aside.c_str()));
    MoveFileExW(aside.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
}
