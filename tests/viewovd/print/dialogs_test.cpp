// The engine's dialogs, in the language of the code page that the test runs under. Each leaves its picture behind.
#include <algorithm>

#include "core/doc_file.h"
#include "tests/support/test.h"
#include "tests/support/wait.h"
#include "tests/viewovd/print/printing.h"
#include "viewovd/dialogs/resource.h"
#include "viewovd/print/settings.h"

namespace {

std::wstring Say(const wchar_t* english, const wchar_t* chinese) {
    return GetACP() == 936 ? chinese : english;
}

const std::string kLongTitle(300, 'T');

void WriteDocument() {
    CKXPDocFile file;
    file.InitNew();
    for (int i = 0; i < 2; ++i) {
        file.GetDoc().AddNewChild<CKXPPage>().GetPageInfo() = {{}, 100, 100, 100, 100};
    }
    file.SetInfo("Title", BytesAt(kLongTitle.data(), kLongTitle.size()));
    file.SetInfo("Author", BytesAt("Ada\0hidden", 10));
    const std::string producer = WideToAnsi(Say(L"Müller", L"作家"));
    file.SetInfo("Producer", BytesAt(producer.data(), producer.size()));
    CKXStreamFile stream;
    stream.Open(L"pages.ovdf", KXFILE_WRITE | KXFILE_CREATE);
    REQUIRE(file.Save(stream));
}

bool IsEnabled(HWND dialog, int item) {
    return IsWindowEnabled(GetDlgItem(dialog, item));
}

void CheckTextFits(HWND control) {
    wchar_t kind[16];
    GetClassNameW(control, kind, std::size(kind));
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    const bool radio = EqualsNoCase(kind, L"Button") && (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON;
    if (EqualsNoCase(kind, L"Edit")) return;
    const int furniture = radio || EqualsNoCase(kind, L"ComboBox") ? GetSystemMetrics(SM_CXVSCROLL) : 0;

    const WindowDC dc(control);
    const ScopedSelect font(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    const std::wstring text = TextOf(control);
    RECT needed{}, room;
    DrawTextW(dc, text.c_str(), -1, &needed, DT_CALCRECT | DT_SINGLELINE);
    GetClientRect(control, &room);
    CAPTURE(text);
    CHECK(needed.right + furniture <= room.right);
    CHECK(needed.bottom <= room.bottom);
}

void Inspect(HWND dialog, const std::wstring& caption, const std::wstring& picture) {
    CHECK(TextOf(dialog) == caption);
    for (HWND control = GetWindow(dialog, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        CheckTextFits(control);
    }
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Canvas(dialog).SaveBmp(picture + L".bmp");
}

}  // namespace

TEST_CASE("the properties are those of the file") {
    WriteDocument();
    const SYSTEMTIME local{.wYear = 2021, .wMonth = 3, .wDay = 4, .wHour = 5, .wMinute = 6, .wSecond = 7};
    SYSTEMTIME universal;
    FILETIME time;
    TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal);
    SystemTimeToFileTime(&universal, &time);
    SetFileTime(OwnFile(CreateFileW(L"pages.ovdf", GENERIC_WRITE, 0, {}, OPEN_EXISTING, 0, {})).get(), {}, {}, &time);

    const DialogScript script({[](HWND dialog) {
        Inspect(dialog, Say(L"Property", L"文档属性"), L"properties");
        const std::pair<int, std::wstring> fields[] = {{IDC_FILE_NAME, L"pages.ovdf"},
                                                       {IDC_MODIFIED, L"2021-03-04 05:06:07"},
                                                       {IDC_VERSION, L"1.0.1"},
                                                       {IDC_PAGE_COUNT, L"2"},
                                                       {IDC_TITLE, AnsiToWide(kLongTitle)},
                                                       {IDC_AUTHOR, L"Ada"},
                                                       {IDC_PRODUCER, Say(L"Müller", L"作家")},
                                                       {IDC_KEYWORDS, L""}};
        for (const auto& [item, text] : fields) {
            CHECK(ItemText(dialog, item) == text);
        }
        PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    }});
    CHECK(Engine().ViewDocProp(OpenedDocument("pages.ovdf").handle(), nullptr) == VR_OK);
    CHECK(Engine().ViewDocProp(nullptr, nullptr) == VR_BADHANDLE);
    CHECK(script.Shown().size() == 1);
}

TEST_CASE("the engine choice changes only with OK on the other engine") {
    const struct {
        int checkedAtFirst, click, end, result;
    } visits[] = {
        {IDC_USE_VECTOR, IDC_USE_GDI, IDCANCEL, 1},
        {IDC_USE_VECTOR, IDC_USE_VECTOR, IDOK, 1},
        {IDC_USE_VECTOR, IDC_USE_GDI, IDOK, 0},
        {IDC_USE_GDI, IDC_USE_VECTOR, IDOK, 0},
    };
    for (const auto& visit : visits) {
        const DialogScript script({[&](HWND dialog) {
            Inspect(dialog, L"OVD设置", L"config");
            CHECK(ItemText(dialog, IDC_MODULE_NAME) == L"OVD Parser");
            CHECK(IsDlgButtonChecked(dialog, visit.checkedAtFirst));
            SendDlgItemMessageW(dialog, visit.click, BM_CLICK, 0, 0);
            CHECK(
                ItemText(dialog, IDC_EXPLANATION).starts_with(visit.click == IDC_USE_GDI ? L"GDI显示" : L"CAIRO显示"));
            Press(dialog, visit.end);
        }});
        CHECK(Engine().ViewConfig(nullptr) == visit.result);
    }
}

TEST_CASE("without a printer the print dialog says so and cannot be confirmed") {
    WriteDocument();
    const DialogScript script({[](HWND dialog) {
        Inspect(dialog, Say(L"Print OVDF", L"OVD打印"), L"no-printer");
        CHECK(ItemText(dialog, IDC_STATUS) == Say(L"Status: No printer is installed", L"状态： 没有安装打印机"));
        CHECK(!IsEnabled(dialog, IDOK));
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
        CHECK(IsWindowVisible(dialog));
        Press(dialog, IDCANCEL);
    }});
    CHECK(Engine().ViewPrint(OpenedDocument("pages.ovdf").handle(), nullptr, 0) == VR_CANCELLED);
}

TEST_CASE("the print dialog starts at the default printer, and enables the fields that count") {
    WriteDocument();
    const PostScriptPrinter longer(L"Office 2"), office(L"Office"), attic(L"Attic");
    office.MakeDefault();
    const DialogScript script({[](HWND dialog) {
        CHECK(ItemText(dialog, IDC_PRINTERS) == L"Office");
        CHECK(ItemText(dialog, IDC_STATUS) == Say(L"Status: Ready", L"状态： 就绪"));
        CHECK(ItemText(dialog, IDC_TYPE) == Say(L"Type: ", L"类型： ") + PostScriptPrinter::kDriver);
        CHECK(ItemText(dialog, IDC_ROTATION) == Say(L"Auto rotate", L"自动旋转"));
        CHECK((!IsEnabled(dialog, IDC_TO) && IsEnabled(dialog, IDC_HORZ_OFFSET)));
        Enter(dialog, {.from = L"1", .rotate = false, .align = kCentreAcross});
        CHECK((IsEnabled(dialog, IDC_TO) && !IsEnabled(dialog, IDC_HORZ_OFFSET) && IsEnabled(dialog, IDC_VERT_OFFSET)));
        Inspect(dialog, Say(L"Print OVDF", L"OVD打印"), L"print");
        Press(dialog, IDCANCEL);
    }});
    CHECK(Engine().ViewPrint(OpenedDocument("pages.ovdf").handle(), nullptr, 0) == VR_CANCELLED);
}

TEST_CASE("wrong settings are refused, and the dialog stays") {
    WriteDocument();
    const PostScriptPrinter printer;
    const std::pair<PrintChoices, std::wstring> cases[] = {
        {{.from = L"3", .to = L"2", .copies = L"0"}, Say(L"Invalid copies", L"打印份数不能小于1！")},
        {{.from = L"3", .to = L"2"}, Say(L"Invalid Page NO", L"非法的打印页码！")},
        {{.align = kCentreAcross, .vOffset = L"-0.5"}, Say(L"Invalid Page Offset", L"非法的打印偏移！")},
    };
    for (const auto& [choices, message] : cases) {
        const auto confirm = [&](HWND dialog) {
            Enter(dialog, choices);
            SendMessageW(dialog, WM_COMMAND, IDOK, 0);
            Press(dialog, IDCANCEL);
        };
        const DialogScript script({confirm});
        CHECK(Engine().ViewPrint(OpenedDocument("pages.ovdf").handle(), nullptr, 0) == VR_CANCELLED);
        CHECK(script.Shown().back().caption == Say(L"setting", L"打印设置"));
        CHECK(script.Shown().back().message == message);
    }
}

TEST_CASE("a printer with a long name prints, and an offset that is not used may be negative") {
    WriteDocument();
    const PostScriptPrinter printer(std::wstring(100, L'p'));
    CHECK(Print(OpenedDocument("pages.ovdf"), {.align = kCentreAcross, .hOffset = L"-1"}).result == VR_OK);
    CHECK(printer.TakeSheets(10).size() == 2);
}

TEST_CASE("the progress dialog counts the pages of all copies") {
    WriteDocument();
    const PostScriptPrinter printer;
    const auto start = [](HWND dialog) {
        Enter(dialog, {.copies = L"999999"});
        Press(dialog, IDOK);
    };
    const auto watch = [](HWND dialog) {
        SendMessageW(dialog, WM_COMMAND, IDC_PAUSE, 0);
        CHECK(WaitUntil([&] { return ItemText(dialog, IDC_COUNTER).ends_with(L"/1999998"); }));
        CHECK(ItemText(dialog, IDC_PAUSE) == Say(L"Continue", L"继续打印"));
        Inspect(dialog, Say(L"Printing...", L"正在打印..."), L"progress");
        Press(dialog, IDCANCEL);
    };
    const DialogScript script({start, watch, DialogScript::Answer(IDYES)});
    CHECK(Engine().ViewPrint(OpenedDocument("pages.ovdf").handle(), nullptr, 0) == VR_OK);
    CHECK(script.Shown().back().message == Say(L"Do you sure cancel it?", L"确定要取消打印么？"));
}
