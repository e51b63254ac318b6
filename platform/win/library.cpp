#include "platform/win/library.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;  // provided by the linker

HINSTANCE ThisModule() {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

std::wstring ModulePath(HMODULE module) {
    for (std::wstring path(MAX_PATH, L'\0');; path.resize(2 * path.size())) {
        const DWORD length = GetModuleFileNameW(module, path.data(), path.size());
        if (length < path.size()) return path.erase(length);
    }
}

std::wstring BesideModule(std::wstring_view fileName) {
    std::wstring path = ModulePath();
    return path.erase(path.find_last_of(L"\\/") + 1).append(fileName);
}

std::wstring InSystemFolder(std::wstring_view fileName) {
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};  // which no library is loaded from
    return std::wstring(folder, length).append(L"\\").append(fileName);
}

Library::Library(const std::wstring& path) : module_(LoadLibraryW(path.c_str())), complete_(module_ != nullptr) {}

void* Library::Find(const char* name, bool required) {
    const FARPROC address = module_ ? GetProcAddress(module_.get(), name) : nullptr;
    if (required && !address) complete_ = false;
    return reinterpret_cast<void*>(address);
}
