// The packages as a user meets them. They lie in the working folder, with their launcher.
#include <shlobj.h>

#include <algorithm>
#include <array>

#include "api/printer_data.h"
#include "tests/support/canvas.h"
#include "tests/support/dialogs.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"
#include "tests/support/wait.h"

namespace {

const std::wstring kInstalled = LR"(C:\Program Files\Orvela\)";

bool HasClassKey(const wchar_t* name) {
    HKEY key = nullptr;
    RegOpenKeyW(HKEY_CLASSES_ROOT, name, &key);
    return UniqueKey(key) != nullptr;
}

// Windows puts it into the menu of all users, Wine into the user's own.
bool HasStartMenuEntry(const std::wstring& name) {
    return std::ranges::any_of(std::array{CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS}, [&](int menu) {
        wchar_t folder[MAX_PATH] = L"";
        SHGetFolderPathW(nullptr, menu, nullptr, SHGFP_TYPE_CURRENT, folder);
        return FileExists(folder + (L'\\' + name) + L".lnk");
    });
}

bool HasNotice(const std::wstring& package, std::string_view words) {
    const ByteBuffer text = LoadFile(kInstalled + package + L"\\Notices.txt");
    return !std::ranges::search(text, words).empty();
}

HWND ReaderShowing(std::wstring_view document) {
    for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, nullptr, nullptr));) {
        wchar_t title[MAX_PATH] = L"";
        GetWindowTextW(window, title, std::size(title));
        if (IsWindowVisible(window) && std::wstring_view(title).find(document) != document.npos) return window;
    }
    return nullptr;
}

bool ShowsCard(HWND window) {
    const Canvas picture(window);
    const RECT bounds = picture.Bounds();
    for (int y = 0; y < bounds.bottom; y += 16) {
        if (ColourDistance(picture.At(bounds.right / 2, y), kCardColour) < 8) return true;
    }
    return false;
}

// As a double click does.
void OpenAndLook(const wchar_t* document) {
    SHELLEXECUTEINFOW open{.cbSize = sizeof open,
                           .fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS,
                           .lpFile = document,
                           .nShow = SW_SHOWNORMAL};
    REQUIRE(ShellExecuteExW(&open));
    const UniqueHandle process(open.hProcess);
    HWND reader = nullptr;
    REQUIRE(WaitUntil([&] { return (reader = ReaderShowing(L"card")) && ShowsCard(reader); }));
    PostMessageW(reader, WM_CLOSE, 0, 0);
    REQUIRE(WaitForSingleObject(process.get(), kWaitLimitMs) == WAIT_OBJECT_0);
}

}  // namespace

TEST_CASE("both packages install, print a page and show it, and are removed") {
    const Process launcher(L"SetupLauncher.exe");
    Press(launcher.NextDialog(), IDOK);
    REQUIRE(launcher.ExitCode() == 0);

    CHECK(OpenPrinterNamed(kQueueName));
    CHECK(HasStartMenuEntry(L"Orvela Reader"));
    CHECK(HasClassKey(L"KXWordAddin.WordAddin"));
    CHECK_FALSE(HasClassKey(L"Orvela.PDF"));
    CHECK(HasNotice(L"Reader", "MOZILLA PUBLIC LICENSE"));
    CHECK(HasNotice(L"Writer", "Haru"));
    CHECK(HasNotice(L"Writer", "Neither the name of Adobe"));
    CHECK(HasNotice(L"Writer", "GCC RUNTIME LIBRARY EXCEPTION"));

    SaveCardMetafile(L"card.emf");
    REQUIRE(Process(kInstalled + L"Writer\\OVDPrint.exe", L"--folder . --name card.ovdf card.emf").ExitCode() == 0);
    OpenAndLook(L"card.ovdf");

    CHECK(Process(L"msiexec.exe", L"/qn /x OVDReader.msi").ExitCode() == 0);
    CHECK(Process(L"msiexec.exe", L"/qn /x OVDWriter.msi").ExitCode() == 0);
}
