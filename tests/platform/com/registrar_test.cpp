#include "platform/com/registrar.h"

#include <shlwapi.h>

#include "platform/com/error.h"
#include "tests/support/test.h"

namespace {

constexpr std::wstring_view kScript =
    LR"(HKCU {
    NoRemove Kept {
        Own = s 'at %PATH%' { val Flags = d '3' }
        Shared { Inner }
        ForceRemove Forced
    }
})";

const ScriptVariables kVariables{{L"PATH", L"C:\\O'Hara } 100%"}};

bool HasKey(const wchar_t* path) {
    HKEY key = nullptr;
    return RegOpenKeyW(HKEY_CURRENT_USER, path, &key) == ERROR_SUCCESS && RegCloseKey(key) == ERROR_SUCCESS;
}

template <class Value>
void Read(const wchar_t* path, const wchar_t* name, Value& value) {
    DWORD size = sizeof value;
    REQUIRE(SHGetValueW(HKEY_CURRENT_USER, path, name, nullptr, &value, &size) == ERROR_SUCCESS);
}

}  // namespace

TEST_CASE("a script is entered with its variables as they are, and taken out as far as it is its own") {
    RegisterScript(kScript, kVariables);
    wchar_t text[100];
    DWORD flags = 0;
    Read(L"Kept\\Own", nullptr, text);
    Read(L"Kept\\Own", L"Flags", flags);
    CHECK(std::wstring(text) == L"at C:\\O'Hara } 100%");
    CHECK(flags == 3);

    RegisterScript(L"HKCU { Kept { Shared { Foreign } Forced { Foreign } } }", {});
    UnregisterScript(kScript, kVariables);
    CHECK(HasKey(L"Kept\\Shared\\Foreign"));
    for (const wchar_t* path : {L"Kept\\Own", L"Kept\\Shared\\Inner", L"Kept\\Forced"}) {
        CHECK(!HasKey(path));
    }
}

TEST_CASE("a malformed script changes nothing") {
    for (const wchar_t* ending :
         {L"", L"'open }", L"A = x 'b' }", L"A = s '%UNKNOWN%' }", L"ForceRemove '' }", L"} HKXX { }"}) {
        CHECK_THROWS_AS(RegisterScript(L"HKCU { Early " + std::wstring(ending), {}), ComError);
    }
    CHECK(!HasKey(L"Early"));
}
