#include "core/utf16.h"

#include "tests/support/test.h"

TEST_CASE("a surrogate pair joins into the character that Windows' own UTF-8 conversion gives") {
    struct Case {
        const char* utf8;
        char32_t character;
    };
    // The first and last characters beyond the Basic Multilingual Plane, and one between.
    for (const Case& c :
         {Case{"\xF0\x90\x80\x80", 0x10000}, Case{"\xF0\x9D\x90\x80", 0x1D400}, Case{"\xF4\x8F\xBF\xBF", 0x10FFFF}}) {
        CAPTURE(static_cast<unsigned>(c.character));
        const std::wstring windows = AnsiToWide(c.utf8, CP_UTF8);
        REQUIRE(windows.size() == 2);
        CHECK(Utf16Of(c.character) == windows);
        CHECK(JoinedPair(windows[0], windows[1]) == c.character);
    }
    CHECK(Utf16Of(0xFFFF) == std::wstring(1, L'\xFFFF'));
}

TEST_CASE("units that are no pair join into nothing") {
    struct Case {
        char32_t first, second;
    };
    for (const Case& c : {Case{0xD800, 'A'}, Case{'A', 0xDC00}, Case{0xDC00, 0xD800}, Case{0xD800, 0xD800},
                          Case{0xDC00, 0xDC00}, Case{0xD7FF, 0xDC00}, Case{0xDBFF, 0xE000}}) {
        CAPTURE(static_cast<unsigned>(c.first));
        CAPTURE(static_cast<unsigned>(c.second));
        CHECK_FALSE(JoinedPair(c.first, c.second));
    }
    for (char32_t unit : {0xD800u, 0xDBFFu, 0xDC00u, 0xDFFFu})
        CHECK(IsSurrogate(unit));
    for (char32_t unit : {0xD7FFu, 0xE000u, 0x10000u})
        CHECK_FALSE(IsSurrogate(unit));
}
