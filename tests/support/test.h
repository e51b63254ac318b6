// doctest, with readable failures for the types that our tests compare.
#pragma once

#include <doctest/doctest.h>

#include <cstdio>
#include <ostream>

#include "core/bytes.h"
#include "platform/win/text.h"

inline bool operator==(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b);
}

template <>
struct doctest::StringMaker<RECT> {
    static String convert(const RECT& rect) {
        char text[64];
        std::snprintf(text, sizeof text, "{%ld, %ld, %ld, %ld}", rect.left, rect.top, rect.right, rect.bottom);
        return text;
    }
};

template <>
struct doctest::StringMaker<std::wstring> {
    static String convert(const std::wstring& text) { return WideToAnsi(text, CP_UTF8).c_str(); }
};

template <>
struct doctest::StringMaker<ByteBuffer> {
    static String convert(const ByteBuffer& bytes) {
        std::string text;
        for (const uint8_t byte : bytes) {
            text += {"0123456789ABCDEF"[byte >> 4], "0123456789ABCDEF"[byte & 15], ' '};
        }
        return text.c_str();
    }
};
