#include "platform/ui/layout_store.h"

namespace {

constexpr wchar_t kValueName[] = L"Layout";

LayoutWords ReadWords(const std::wstring& path) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return {};
    const UniqueKey key(opened);
    DWORD size = 0;
    RegQueryValueExW(key.get(), kValueName, nullptr, nullptr, nullptr, &size);
    LayoutWords words(size / sizeof(int32_t));
    size = std::span(words).size_bytes();
    const auto bytes = reinterpret_cast<BYTE*>(words.data());
    return RegQueryValueExW(key.get(), kValueName, nullptr, nullptr, bytes, &size) == ERROR_SUCCESS ? words
                                                                                                    : LayoutWords();
}

bool IsOnScreen(const RECT& rect) {
    return MonitorFromRect(&rect, MONITOR_DEFAULTTONULL);
}

}  // namespace

FrameLayout LoadLayout(const std::wstring& key, const FrameLayout& standard) {
    FrameLayout layout = DecodeLayout(ReadWords(key), standard).value_or(standard);
    KeepOnScreen(layout, standard, IsOnScreen);
    return layout;
}

void StoreLayout(const std::wstring& key, const FrameLayout& layout) {
    HKEY created = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &created, nullptr))
        return;
    const LayoutWords words = EncodeLayout(layout);
    RegSetValueExW(UniqueKey(created).get(), kValueName, 0, REG_BINARY, reinterpret_cast<const BYTE*>(words.data()),
                   std::span(words).size_bytes());
}
