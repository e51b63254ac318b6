// How documents reach the reader: associations, the command line, DDE and dropped files.
#include <windows.h>

#include <dde.h>
#include <shellapi.h>
#include <shlwapi.h>

#include "platform/win/library.h"
#include "tests/reader/driven_reader.h"
#include "tests/support/files.h"

using namespace std::literals;

namespace {

const std::wstring kCannotOpen = L"Can't open the file!";

std::wstring ClassValue(const std::wstring& key) {
    wchar_t text[2 * MAX_PATH];
    LONG size = sizeof text;
    return RegQueryValueW(HKEY_CLASSES_ROOT, key.c_str(), text, &size) == ERROR_SUCCESS ? text : L"(no key)";
}

DWORD Switch(const wchar_t* argument) {
    return Process(ReaderPath(), argument).ExitCode();
}

class DdeClient : Pinned {
public:
    explicit DdeClient(bool unicode)
        : window_(unicode ? CreateWindowW(L"Static", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr)
                          : CreateWindowA("Static", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr)) {
        (unicode ? SetWindowLongW : SetWindowLongA)(window_, GWL_WNDPROC, reinterpret_cast<LONG>(Procedure));
    }
    ~DdeClient() { DestroyWindow(window_); }

    bool Initiate(HWND server, const wchar_t* application) {
        server_ = server;
        answer_ = {};
        const LPARAM atoms = MAKELPARAM(GlobalAddAtomW(application), GlobalAddAtomW(L"Any topic"));
        SendMessageW(server, WM_DDE_INITIATE, reinterpret_cast<WPARAM>(window_), atoms);
        return answer_.message == WM_DDE_ACK && answer_.lParam == atoms;
    }

    // The block holds just these characters.
    template <class Char>
    void Execute(std::basic_string_view<Char> command) {
        const UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, command.size() * sizeof(Char)));
        command.copy(static_cast<Char*>(GlobalLock(block.get())), command.size());
        GlobalUnlock(block.get());
        Exchange(WM_DDE_EXECUTE, reinterpret_cast<LPARAM>(block.get()), WM_DDE_ACK);
        UINT_PTR status = 0;
        UINT_PTR returned = 0;
        UnpackDDElParam(WM_DDE_ACK, answer_.lParam, &status, &returned);
        CHECK(status == 0x8000);
        CHECK(returned == reinterpret_cast<UINT_PTR>(block.get()));
    }

    void Terminate() { Exchange(WM_DDE_TERMINATE, 0, WM_DDE_TERMINATE); }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message < WM_DDE_FIRST || message > WM_DDE_LAST) return DefWindowProcW(window, message, wParam, lParam);
        answer_ = {window, message, wParam, lParam};
        return 0;
    }

    void Exchange(UINT message, LPARAM lParam, UINT expected) {
        answer_ = {};
        PostMessageW(server_, message, reinterpret_cast<WPARAM>(window_), lParam);
        EVENTUALLY(answer_.message == expected);
    }

    static inline MSG answer_;
    HWND window_;
    HWND server_ = nullptr;
};

struct DropLibrary : Library {
    using Library::Library;

    const HOOKPROC DropHook = Bind<HOOKPROC>("DropHook", true);
};

void Drop(HWND window, const wchar_t* names) {
    const DropLibrary library(BesideModule(L"DropFiles.dll"));
    const Unique<HHOOK, UnhookWindowsHookEx> hook(SetWindowsHookExW(WH_CALLWNDPROC, library.DropHook,
                                                                    GetModuleHandleW(L"DropFiles.dll"),
                                                                    GetWindowThreadProcessId(window, nullptr)));
    SendMessageW(window, WM_APP, GlobalAddAtomW(names), 0);
}

}  // namespace

TEST_CASE("/reg associates both types so that the shell opens them, and /unreg leaves what belongs to others") {
    REQUIRE(Switch(L"/reg") == 0);
    const std::wstring command = ClassValue(L"Orvela.PDF\\shell\\printto\\command");
    CHECK(EndsWithNoCase(command, L"\\OVDReader.exe\" /dde"));
    CHECK(ClassValue(L"Orvela.OVDF\\DefaultIcon") == command.substr(0, command.size() - 5) + L",2");
    CHECK(ClassValue(L"Orvela.OVDF\\shell\\printto\\ddeexec") == LR"([printto("%1","%2","%3","%4")])"s);
    CHECK(ClassValue(L".OVDF") == L"Orvela.OVDF"s);
    CHECK(ExtractIconExW(ReaderPath().c_str(), -1, nullptr, nullptr, 0) == 3);
    {
        WritePdf(L"from the shell.pdf", 1);
        const DrivenReader reader(L"/dde");
        reader.Frame();
        CHECK(reinterpret_cast<int>(ShellExecuteW(nullptr, L"open", L"from the shell.pdf", nullptr, nullptr, SW_SHOW)) >
              32);
        EVENTUALLY(reader.Title() == L"Orvela Reader - from the shell.pdf"s);
    }
    REQUIRE(Switch(L"/unreg") == 0);
    for (const wchar_t* key : {L".OVDF", L".PDF", L"Orvela.OVDF", L"Orvela.PDF"}) {
        CHECK(ClassValue(key) == L"(no key)"s);
    }

    REQUIRE(Switch(L"/reg") == 0);
    RegSetValueW(HKEY_CLASSES_ROOT, L".PDF", REG_SZ, L"Another.Reader", 0);
    RegSetValueW(HKEY_CLASSES_ROOT, L".OVDF\\OpenWithList", REG_SZ, L"theirs", 0);
    REQUIRE(Switch(L"/unreg") == 0);
    CHECK(ClassValue(L".PDF") == L"Another.Reader"s);
    CHECK(ClassValue(L".OVDF\\OpenWithList") == L"theirs"s);
    CHECK(ClassValue(L"Orvela.OVDF") == L"(no key)"s);
}

TEST_CASE("/reg fails when a key cannot be written, and writes the others") {
    HKEY key = nullptr;  // no lasting key can be made below a volatile one
    RegCreateKeyExW(HKEY_CLASSES_ROOT, L"Orvela.OVDF", 0, nullptr, REG_OPTION_VOLATILE, KEY_READ, nullptr, &key,
                    nullptr);
    const UniqueKey obstacle(key);
    CHECK(Switch(L"/reg") != 0);
    CHECK(ClassValue(L".PDF") == L"Orvela.PDF"s);
    CHECK(Switch(L"/unreg") == 0);
}

TEST_CASE("the command line opens a file, unless it comes with a flag of the shell") {
    WritePdf(L"a b.pdf", 3);
    for (const auto& [arguments, title] : {std::pair(LR"(/REG ".\a b.pdf")", L"Orvela Reader - a b.pdf"s),
                                           std::pair(LR"(/p "a b.pdf")", L"Orvela Reader"s)}) {
        const DrivenReader reader(arguments);
        CHECK(reader.Title() == title);
        reader.Exit();
    }
    CHECK(ClassValue(L"Orvela.OVDF") == L"(no key)"s);

    const DrivenReader reader(L"missing.pdf");
    CHECK(reader.DismissMessage() == kCannotOpen);
    CHECK(reader.Documents().empty());
}

TEST_CASE("a password is asked for once, before the main window shows") {
    WritePdf(L"locked.pdf", 2, "password sesame\n");
    for (const auto& [typed, button] : {std::pair(L"sesame"s, IDOK), {L"wrong", IDOK}, {L"sesame", IDCANCEL}}) {
        const DrivenReader reader(L"locked.pdf");
        const HWND prompt = reader.NextDialog();
        CHECK(TextOf(prompt) == L"Enter user password"s);
        CHECK_FALSE(DrivenReader::FindFrame());
        CHECK(SendDlgItemMessageW(prompt, IDC_PASSWORD, EM_GETLIMITTEXT, 0, 0) == 31);
        SendDlgItemMessageW(prompt, IDC_PASSWORD, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        Press(prompt, button);
        if (typed == L"wrong") CHECK(reader.DismissMessage() == kCannotOpen);
        CHECK(reader.Documents().size() == (typed == L"sesame" && button == IDOK));
    }
}

TEST_CASE("DDE opens the first quoted argument, and reads no further than its block") {
    WritePdf(L"wide.pdf", 1);
    WritePdf(L"narrow.pdf", 1);
    const DrivenReader reader(L"/dde");
    DdeClient wide(true);
    CHECK_FALSE(wide.Initiate(reader.Frame(), L"Another"));
    REQUIRE(wide.Initiate(reader.Frame(), L"orvela reader"));
    wide.Execute(LR"([PRINTTO("wide.pdf","printer")])"sv);
    EVENTUALLY(reader.Title() == L"Orvela Reader - wide.pdf"s);
    for (const std::wstring& command : {LR"([open("wide.pdf)"s, L"[open(wide.pdf)]"s, L"("s,
                                        L"[open(\"wide.pdf" + std::wstring(300, L' ') + L"\")]"}) {
        wide.Execute(std::wstring_view(command));
        CHECK(reader.DismissMessage() == kCannotOpen);
    }
    wide.Terminate();

    DdeClient narrow(false);
    REQUIRE(narrow.Initiate(reader.Frame(), L"OVDREADER"));
    narrow.Execute(R"([open("narrow.pdf")])"sv);
    EVENTUALLY(reader.Title() == L"Orvela Reader - narrow.pdf"s);
    CHECK(reader.Documents().size() == 2);
}

TEST_CASE("dropped files open in their order, past one that fails") {
    WritePdf(L"one.pdf", 1);
    WritePdf(L"two.pdf", 2);
    const DrivenReader reader;
    CHECK((GetWindowExStyle(reader.Frame()) & WS_EX_ACCEPTFILES));
    Drop(reader.Frame(), L"one.pdf|missing.pdf|two.pdf");
    CHECK(reader.DismissMessage() == kCannotOpen);
    EVENTUALLY(reader.PageBox() == L"1/2"s);
    CHECK(reader.Documents().size() == 2);
}

TEST_CASE("a viewer library that is not registered is reported") {
    const DrivenReader running;
    running.Frame();
    RegisterViewer(false);
    const ScopeExit restore([] { RegisterViewer(); });
    const Process starting(ReaderPath());
    const HWND box = starting.NextDialog();
    CHECK(MessageOf(box).find(L"KXViewer.dll") != std::wstring::npos);
    Press(box, IDOK);
    CHECK(starting.ExitCode() != 0);

    Drop(running.Frame(), L"any.pdf");
    CHECK(running.DismissMessage().find(L"KXViewer.dll") != std::wstring::npos);
}
