// KXWordAddin, registered by regsvr32 and loaded as the word processor loads it. The prefix starts without the queue.
#include <shlwapi.h>

#include "api/word_host.h"
#include "platform/win/gdi.h"
#include "tests/support/dialogs.h"
#include "tests/support/files.h"
#include "tests/support/process.h"
#include "tests/support/test.h"
#include "tests/wordaddin/fake_word.h"

namespace {

using Texts = std::vector<std::wstring>;

constexpr size_t kConvert = 1, kProperty = 2;
constexpr wchar_t kProgId[] = L"KXWordAddin.WordAddin";

DWORD RunRegsvr32(const std::wstring& options) {
    return Process(L"regsvr32.exe", options + L" \"" + BinPath(L"KXWordAddin.dll") + L'"').ExitCode();
}

DWORD LoadBehavior() {
    DWORD value = 0, size = sizeof value;
    SHGetValueW(HKEY_CURRENT_USER, LR"(Software\Microsoft\Office\Word\Addins\KXWordAddin.WordAddin)", L"LoadBehavior",
                nullptr, &value, &size);
    return value;
}

// The first line of each message that the action shows.
Texts MessagesOf(const std::function<void()>& action) {
    const DialogScript user;
    action();
    Texts lines;
    for (const DialogScript::Seen& box : user.Shown()) {
        lines.push_back(box.message.substr(0, box.message.find(L'\n')));
    }
    return lines;
}

struct Loaded {
    Loaded() {
        CoInitialize(nullptr);
        if (!LoadBehavior()) REQUIRE(RunRegsvr32(L"/s") == 0);
        CLSID id;
        ThrowIfFailed(CLSIDFromProgID(kProgId, &id));
        addIn = CreateInstance<_IDTExtensibility2>(id);
    }
    ~Loaded() { addIn->OnDisconnection(0, nullptr); }

    HRESULT Connect() { return addIn->OnConnection(word.Application(), 0, nullptr, nullptr); }

    Texts Click(size_t button) {
        word.calls.clear();
        return MessagesOf([&] { CHECK(word.Click(button) == S_OK); });
    }

    FakeWord word;
    ComPtr<_IDTExtensibility2> addIn;
};

void PutOnClipboard(UINT format, std::string_view bytes) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    bytes.copy(static_cast<char*>(GlobalLock(block)), bytes.size());
    GlobalUnlock(block);
    SetClipboardData(format, block);
}

std::string OnClipboard(UINT format) {
    const HANDLE block = GetClipboardData(format);
    if (!block) return "";
    const ScopeExit unlock([&] { GlobalUnlock(block); });
    return static_cast<const char*>(GlobalLock(block));
}

}  // namespace

TEST_CASE_FIXTURE(Loaded, "connecting builds the toolbar, and disconnecting lets go of the host") {
    CHECK(addIn->OnConnection(word.Button(1), 0, nullptr, nullptr) == E_NOINTERFACE);
    REQUIRE(Connect() == S_OK);
    CHECK(word.calls == Texts{
                            L"bars.Add(KXWordAddin,1,?,-1)",
                            L"controls.Add(1,?,?,?,-1)",
                            L"button1.Style=3",
                            L"controls.Add(1,?,?,?,-1)",
                            L"button2.Style=3",
                            L"button1.PasteFace()",
                            L"button2.PasteFace()",
                            L"button1.Visible=-1",
                            L"button1.Caption=OVDF/PDF",
                            L"button1.Enabled=-1",
                            L"button1.TooltipText=Convert to PDF or OVDF document",
                            L"button1.Tag=Convert",
                            L"button2.Visible=-1",
                            L"button2.Caption=Property",
                            L"button2.Enabled=-1",
                            L"button2.TooltipText=Writer Setting",
                            L"button2.Tag=Prop",
                            L"bar.Visible=-1",
                        });
    CHECK(word.pastedWidths == std::vector<LONG>{32, 32});

    REQUIRE(Connect() == S_OK);  // a second bar, beside the first
    CHECK(word.ListenerCount() == 4);
    for (const size_t convert : {2 + kConvert, kConvert}) {
        CHECK(Click(convert).empty());
        CHECK(word.calls.size() == 3);
    }

    CHECK(addIn->OnDisconnection(0, nullptr) == S_OK);
    CHECK(word.ListenerCount() == 0);
    word.Application()->AddRef();
    CHECK(word.Application()->Release() == 1);
}

TEST_CASE_FIXTURE(Loaded, "what the user had on the clipboard is there again, also after a failure") {
    const UINT richText = RegisterClipboardFormatW(L"Rich Text Format");
    for (const bool withBitmap : {false, true}) {
        REQUIRE(OpenClipboard(nullptr));
        EmptyClipboard();
        PutOnClipboard(CF_TEXT, {"mine", 5});
        PutOnClipboard(richText, {"{\\rtf1 mine}", 13});
        if (withBitmap) SetClipboardData(CF_BITMAP, CreateCompatibleBitmap(WindowDC(), 7, 5));
        CloseClipboard();

        if (withBitmap) word.refused = {L"button3.PasteFace()"};
        CHECK(MessagesOf([&] { CHECK(Connect() == S_OK); }).size() == word.refused.size());

        REQUIRE(OpenClipboard(nullptr));
        CHECK(OnClipboard(CF_TEXT) == "mine");
        CHECK(OnClipboard(richText) == "{\\rtf1 mine}");
        BITMAP bitmap{};
        GetObjectW(GetClipboardData(CF_BITMAP), sizeof bitmap, &bitmap);
        CHECK(bitmap.bmWidth == (withBitmap ? 7 : 0));
        CloseClipboard();
    }
}

TEST_CASE_FIXTURE(Loaded, "a host that refuses the toolbar is reported, and not listened to") {
    word.refused = {L"bar.Visible=-1"};
    CHECK(MessagesOf([&] { CHECK(FAILED(Connect())); }) == Texts{L"The OVDF/PDF toolbar cannot be made."});
    CHECK(word.ListenerCount() == 0);
}

TEST_CASE_FIXTURE(Loaded, "converting prints to the queue, and leaves the earlier printer active whatever fails") {
    REQUIRE(Connect() == S_OK);
    const Texts whole{L"app.ActivePrinter=OVDPrinter", L"document.PrintOut()", L"app.ActivePrinter=Laser on LPT1:"};
    const struct {
        Texts refused, calls, messages;
    } cases[] = {
        {{}, whole, {}},
        {{L"app.ActiveDocument"}, {}, {L"There is no document to convert."}},
        {{whole[0]}, {whole[0]}, {L"Not found printer driver [OVDPrinter]."}},
        {{whole[1]}, whole, {L"The document cannot be printed to OVDPrinter."}},
    };
    for (const auto& each : cases) {
        word.refused = each.refused;
        CHECK(Click(kConvert) == each.messages);
        CHECK(word.calls == each.calls);
        CHECK(word.activePrinter == L"Laser on LPT1:");
    }
}

TEST_CASE_FIXTURE(Loaded, "the other button opens the printer's settings, or says that there is no printer") {
    REQUIRE(Connect() == S_OK);
    CHECK(Click(kProperty) == Texts{L"没有安装打印机[OVDPrinter]"});

    REQUIRE(Process(BinPath(L"OVDQueue.exe"), L"install").ExitCode() == 0);
    std::wstring page;
    const DialogScript user({[&](HWND sheet) {
        page = TextOf(FindWindowExW(PropSheet_GetCurrentPageHwnd(sheet), nullptr, L"Static", nullptr));
        Press(sheet, IDCANCEL);
    }});
    CHECK(word.Click(kProperty) == S_OK);
    CHECK(page == L"Page Margins：(0.01mm)");
}

TEST_CASE_FIXTURE(Loaded, "the word processor is told to load the add-in until it is unregistered") {
    CHECK(LoadBehavior() == 3);
    REQUIRE(RunRegsvr32(L"/s /u") == 0);
    CHECK(LoadBehavior() == 0);
    CLSID id;
    CHECK(FAILED(CLSIDFromProgID(kProgId, &id)));
}
