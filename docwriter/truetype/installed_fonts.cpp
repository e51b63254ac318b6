#include "docwriter/truetype/installed_fonts.h"

#include <algorithm>

#include "docwriter/truetype/names.h"
#include "platform/win/mapped_file.h"
#include "platform/win/text.h"

namespace {

constexpr wchar_t kFontsKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr size_t kMaxTables = 64;

// Under Terminal Services, GetWindowsDirectory would name a folder of the user's own.
std::wstring FontFolder() {
    wchar_t windows[MAX_PATH] = {};
    GetSystemWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring folder = windows;
    return folder + (folder.ends_with(L'\\') ? L"Fonts\\" : L"\\Fonts\\");
}

bool IsFullPath(std::wstring_view file) {
    return file.find(L':') == 1 || file.starts_with(L"\\\\");
}

std::optional<InstalledFace> FindInFile(const std::wstring& path, std::wstring_view uniqueName) try {
    const MappedFile file(path);
    const KXTtfDirectory directory = TtfParseDirectory(file.Contents());
    const auto isOverfull = [](const KXTtfFace& face) { return face.TableCount() > kMaxTables; };
    if (std::ranges::any_of(directory.faces, isOverfull)) return std::nullopt;
    const auto index = TtfFindFace(directory, uniqueName, FontOrigin::Installed);
    if (!index) return std::nullopt;
    return InstalledFace{path, directory.isCollection ? static_cast<int>(*index) : -1};
} catch (const Malformed&) {
    return std::nullopt;
}

}  // namespace

InstalledFonts InstalledFonts::FontListBuild() {
    InstalledFonts fonts;
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFontsKey, 0, KEY_READ, &opened) != ERROR_SUCCESS) return fonts;
    const UniqueKey key(opened);

    const std::wstring folder = FontFolder();
    for (DWORD index = 0;; ++index) {
        wchar_t name[MAX_PATH];
        wchar_t data[MAX_PATH];
        DWORD nameLength = std::size(name);
        DWORD dataSize = sizeof data;
        const LSTATUS status = RegEnumValueW(key.get(), index, name, &nameLength, nullptr, nullptr,
                                             reinterpret_cast<BYTE*>(data), &dataSize);
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS) break;
        const std::wstring file(UpToNul(data, dataSize / sizeof(wchar_t)));
        if (nameLength > 0 && !file.empty()) fonts.Add(IsFullPath(file) ? file : folder + file);
    }
    fonts.codePage_ = GetACP();
    return fonts;
}

void InstalledFonts::Add(const std::wstring& path) {
    if (!EndsWithNoCase(path, L"ttf") && !EndsWithNoCase(path, L"ttc")) return;
    const auto isSame = [&](const std::wstring& listed) { return EqualsNoCase(listed, path); };
    if (std::ranges::none_of(paths_, isSame)) paths_.push_back(path);
}

std::optional<InstalledFace> InstalledFonts::FontListFindFace(std::wstring_view uniqueName) const {
    for (const std::wstring& path : paths_) {
        if (auto face = FindInFile(path, uniqueName)) return face;
    }
    return std::nullopt;
}
