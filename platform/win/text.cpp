#include "platform/win/text.h"

#include <algorithm>

std::wstring AnsiToWide(std::string_view text, UINT codePage) {
    const int length = static_cast<int>(text.size());
    std::wstring wide(MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string WideToAnsi(std::wstring_view text, UINT codePage) {
    const auto convert = [&](char* buffer, size_t size) {
        return WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), buffer,
                                   static_cast<int>(size), nullptr, nullptr);
    };
    std::string ansi(convert(nullptr, 0), '\0');
    convert(ansi.data(), ansi.size());
    return ansi;
}

std::optional<std::string> WideToAnsiExact(std::wstring_view text) {
    std::string ansi = WideToAnsi(text);
    if (AnsiToWide(ansi) != text) return std::nullopt;
    return ansi;
}

bool WcsCopy(std::span<wchar_t> buffer, std::wstring_view text) {
    if (buffer.empty()) return false;
    size_t length = std::min(text.size(), buffer.size() - 1);
    if (length > 0 && length < text.size() && IS_HIGH_SURROGATE(text[length - 1])) --length;
    buffer[text.copy(buffer.data(), length)] = L'\0';
    return length == text.size();
}

bool WcsAppend(std::span<wchar_t> buffer, std::wstring_view text) {
    return WcsCopy(buffer.subspan(UpToNul(buffer.data(), buffer.size()).size()), text);
}

bool AnsiCopy(std::span<char> buffer, std::string_view text) {
    if (buffer.empty()) return false;
    size_t length = 0;
    while (length < text.size()) {
        const size_t next = std::min(text.size(), length + (IsDBCSLeadByte(text[length]) ? 2 : 1));
        if (next >= buffer.size()) break;
        length = next;
    }
    buffer[text.copy(buffer.data(), length)] = '\0';
    return length == text.size();
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b) {
    const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
    return std::ranges::equal(a, b, {}, lower, lower);
}

bool EndsWithNoCase(std::wstring_view text, std::wstring_view suffix) {
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

std::wstring FileNameFromPath(std::wstring_view path) {
    return std::wstring(path.substr(path.find_last_of(L"\\/") + 1));
}

std::wstring FileOfPath(std::wstring_view path) {
    return std::wstring(path.substr(path.find_last_of(L"\\/:") + 1));
}

std::wstring StemOf(std::wstring_view path) {
    const std::wstring name = FileOfPath(path);
    return name.substr(0, name.rfind(L'.'));
}

std::wstring ErrorText(DWORD error) {
    wchar_t buffer[512];
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    std::wstring text(buffer, FormatMessageW(flags, nullptr, error, 0, buffer, std::size(buffer), nullptr));
    text.erase(text.find_last_not_of(L" \r\n") + 1);
    return text.empty() ? L"Error " + std::to_wstring(error) : text;
}
