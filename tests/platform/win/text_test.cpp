// Runs under code page 936, where a character may take two bytes.
#include "tests/support/test.h"

TEST_CASE("text converts through the ANSI code page, and a path only when nothing is lost") {
    REQUIRE(GetACP() == 936);
    CHECK(WideToAnsi(L"a\u4E2D") == "a\xD6\xD0");
    CHECK(AnsiToWide("a\xD6\xD0") == std::wstring(L"a\u4E2D"));
    CHECK(WideToAnsiExact(L"\u4E2D.ovdf") == "\xD6\xD0.ovdf");
    CHECK_FALSE(WideToAnsiExact(L"\u05D0.ovdf"));
    CHECK_FALSE(WideToAnsiExact(L"\u00C4.ovdf"));  // has a look-alike
}

TEST_CASE("text that does not fit is cut between characters") {
    wchar_t wide[5] = L"####";
    CHECK(WcsCopy(wide, L"ab"));
    CHECK_FALSE(WcsAppend(wide, L"cde"));
    CHECK(std::wstring(wide) == L"abcd");
    CHECK_FALSE(WcsCopy(wide, L"abc\U00020000"));
    CHECK(std::wstring(wide) == L"abc");

    char narrow[4];
    CHECK(AnsiCopy(narrow, "a\xD6\xD0"));
    CHECK_FALSE(AnsiCopy(narrow, "ab\xD6\xD0"));
    CHECK(std::string(narrow) == "ab");
}

TEST_CASE("a path's title is what follows its last separator, and its file is what follows a drive too") {
    const struct {
        const wchar_t* path;
        const wchar_t* title;
        const wchar_t* file;
    } cases[] = {
        {L"C:\\docs\\a.b.ovdf", L"a.b.ovdf", L"a.b.ovdf"},
        {L"docs/a.ovdf", L"a.ovdf", L"a.ovdf"},
        {L"C:x.ovdf", L"C:x.ovdf", L"x.ovdf"},
        {L"x.ovdf", L"x.ovdf", L"x.ovdf"},
        {L"C:\\docs\\", L"", L""},
    };
    for (const auto& test : cases) {
        CAPTURE(std::wstring(test.path));
        CHECK(FileNameFromPath(test.path) == test.title);
        CHECK(FileOfPath(test.path) == test.file);
    }
    CHECK(StemOf(L"C:a.b.ovdf") == L"a.b");
}
