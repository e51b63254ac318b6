#include "docwriter/truetype/installed_fonts.h"

#include <sddl.h>

#include "docwriter/truetype/names.h"
#include "tests/docwriter/font_builder.h"
#include "tests/support/files.h"
#include "tests/support/test.h"
#include "tests/support/test_font.h"

namespace {

UniqueKey OpenFontsKey(REGSAM access) {
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, access, &key);
    return UniqueKey(key);
}

void Register(const std::wstring& name, const std::wstring& file) {
    RegSetValueExW(OpenFontsKey(KEY_SET_VALUE).get(), name.c_str(), 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(file.c_str()), (file.size() + 1) * sizeof(wchar_t));
}

void Install(const std::wstring& path, const std::vector<FontTables>& faces) {
    SaveFile(path, FontFileOf(faces));
    Register(path, path);
}

void SetRights(HKEY key, const wchar_t* rights) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorW(rights, SDDL_REVISION_1, &descriptor, nullptr);
    RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);
}

std::wstring Found(const InstalledFonts& fonts, std::wstring_view name) {
    const auto face = fonts.FontListFindFace(name);
    return face ? face->path + L" " + std::to_wstring(face->faceIndex) : L"none";
}

}  // namespace

TEST_CASE("a face is found in the registered TrueType files") {
    SaveFile(L"C:\\windows\\Fonts\\bare.ttf", FontFileOf({FaceOf(L"Bare", {})}));
    Register(L"Bare", L"bare.ttf");
    Register(L"A missing file", L"missing.ttf");
    Register(L"A value that is too long", std::wstring(1000, L'x'));
    Install(L"C:\\\u5B57.TTC", {FaceOf(L"First", {}), FaceOf(L"Second", {})});
    Install(L"C:\\other.otf", {FaceOf(L"Other", {})});
    FontTables crowded = FaceOf(L"Crowded", {});
    while (crowded.size() <= 64) {
        crowded[std::to_string(1000 + crowded.size())];
    }
    Install(L"C:\\crowded.ttc", {FaceOf(L"Beside", {}), crowded});
    SaveFile(L"C:\\cut.ttf", Words({1, 0, 9}));
    Register(L"A damaged file", L"C:\\cut.ttf");

    const InstalledFonts fonts = InstalledFonts::FontListBuild();
    CHECK(fonts.CodePage() == GetACP());
    CHECK(Found(fonts, L"Bare") == L"C:\\windows\\Fonts\\bare.ttf -1");
    CHECK(Found(fonts, L"Second") == L"C:\\\u5B57.TTC 1");
    CHECK(Found(fonts, L"Other") == L"none");
    CHECK(Found(fonts, L"Beside") == L"none");
    CHECK(Found(fonts, TestFont::Cjk().Info().name2).ends_with(L"wqy-microhei.ttc 0"));
}

TEST_CASE("a user who may only read the registry has the fonts too") {
    const std::wstring name = TestFont::Sans().Info().name2;
    const UniqueKey key = OpenFontsKey(KEY_ALL_ACCESS);
    SetRights(key.get(), L"D:(A;;KR;;;WD)");
    CHECK_FALSE(OpenFontsKey(KEY_ALL_ACCESS));
    CHECK(Found(InstalledFonts::FontListBuild(), name).ends_with(L"LiberationSans-Regular.ttf -1"));
    SetRights(key.get(), L"D:(A;;KA;;;WD)");
}

TEST_CASE("a face's unique name is read in each encoding that is known") {
    const NameRecord plain = UniqueName(L"Ab");
    const std::wstring longName(200, L'x');
    const struct {
        std::string what;
        std::vector<NameRecord> records;
        std::wstring wanted;
        bool whenInstalled;
        bool fromDriver;
    } cases[] = {
        {"Unicode", {{0, 3, 3, plain.text}}, L"Ab", true, true},
        {"Macintosh", {{1, 0, 3, Hex("4162")}}, L"Ab", true, true},
        {"Chinese", {{3, 3, 3, Hex("D6D0")}}, L"\u4E2D", true, true},
        {"the full name", {{3, 1, 4, plain.text}}, L"Ab", false, false},
        {"a part of it", {plain}, L"A", false, false},
        {"after a refused encoding", {{3, 5, 3, plain.text}, plain}, L"Ab", false, false},
        {"after an unheard-of encoding", {{3, 40, 3, plain.text}, plain}, L"Ab", false, true},
        {"long", {UniqueName(longName)}, longName, true, false},
        {"very long", {UniqueName(longName + longName)}, longName + longName, false, false},
    };
    for (const auto& row : cases) {
        CAPTURE(row.what);
        const ByteBuffer font = FontFileOf({{{"name", NameTable(row.records)}}});
        const KXTtfDirectory directory = TtfParseDirectory(font);
        CHECK(TtfFindFace(directory, row.wanted, FontOrigin::Installed).has_value() == row.whenInstalled);
        CHECK(TtfFindFace(directory, row.wanted, FontOrigin::Driver).has_value() == row.fromDriver);
    }
}
