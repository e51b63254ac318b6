// Characters beyond the Basic Multilingual Plane, which UTF-16 writes as a pair of code units.
#pragma once

#include <optional>
#include <string>

// The first character that takes two code units.
constexpr char32_t kBmpEnd = 0x10000;

constexpr bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool IsSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The character that two units stand for, when they make a pair.
constexpr std::optional<char32_t> JoinedPair(char32_t high, char32_t low) {
    if (!IsHighSurrogate(high) || !IsLowSurrogate(low)) return std::nullopt;
    return kBmpEnd + ((high - 0xD800) << 10 | (low - 0xDC00));
}

// One unit for a character of the Basic Multilingual Plane, two for the others.
inline std::wstring Utf16Of(char32_t character) {
    if (character < kBmpEnd) return {static_cast<wchar_t>(character)};
    const char32_t offset = character - kBmpEnd;
    return {static_cast<wchar_t>(0xD800 + (offset >> 10)), static_cast<wchar_t>(0xDC00 + (offset & 0x3FF))};
}
