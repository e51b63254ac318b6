// Reading a document: pages, zoom, the boxes and panes, selecting, copying and finding.
#include "tests/reader/driven_reader.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "tests/support/postscript_printer.h"
#include "tests/support/print_job.h"
#include "tests/support/sample_pages.h"
#include "viewovd/dialogs/resource.h"

using namespace std::literals;

namespace {

constexpr int kBestQuality = 2;

COLORREF ShownColour(const DrivenReader& reader) {
    return ColourAt(Middle(ScreenRect(reader.Viewer())));
}

void TypeInto(const DrivenReader& reader, UINT box, std::string_view text) {
    Click(Middle(ScreenRect(reader.Part(box))));
    EVENTUALLY(IsWithin(reader.Part(box), reader.Focus()));
    Type(text);
    EVENTUALLY(reader.Focus() == reader.Viewer());
}

// The double's pages are 72 by 108 pixels there, in one column.
POINT Thumbnail(const DrivenReader& reader, int page) {
    return ToScreen(reader.Part(ID_MINIATURE_PANE), POINT{46, 132 * page - 70});
}

COLORREF ColourInView(HWND viewer, int y) {
    return ColourAt(ToScreen(viewer, POINT{Middle(ClientRect(viewer)).x, y}));
}

template <class Char>
std::basic_string<Char> ClipboardText(UINT format) {
    // Holding it open before the text is there could keep the reader out.
    if (!IsClipboardFormatAvailable(format) || !OpenClipboard(nullptr)) return {};
    const ScopeExit close(CloseClipboard);
    const HANDLE block = GetClipboardData(format);
    const ScopeExit unlock([&] { GlobalUnlock(block); });
    return block ? static_cast<const Char*>(GlobalLock(block)) : std::basic_string<Char>();
}

}  // namespace

TEST_CASE("pages are turned by command, by key, by number and by thumbnail") {
    WritePdf(L"twelve.pdf", 12);
    const DrivenReader reader(L"twelve.pdf");
    const auto isOnPage = [&](int page) {
        return reader.PageBox() == std::to_wstring(page) + L"/12" &&
               ShownColour(reader) == PageColour(page - 1, 100, kBestQuality);
    };
    EVENTUALLY(isOnPage(1));
    CHECK_FALSE(reader.HasState(ID_PAGE_PREV, TBSTATE_ENABLED));
    CHECK_FALSE(reader.HasState(ID_TOOL_IMAGE, TBSTATE_ENABLED));

    reader.Command(ID_PAGE_NEXT);
    EVENTUALLY(isOnPage(2));
    EVENTUALLY(reader.HasState(ID_PAGE_PREV, TBSTATE_ENABLED));
    Click(Thumbnail(reader, 4));
    EVENTUALLY(isOnPage(4));
    TypeInto(reader, ID_GOTO_PAGE, "7\r");
    EVENTUALLY(isOnPage(7));
    TypeInto(reader, ID_GOTO_PAGE, "37\r");
    EVENTUALLY(isOnPage(7));
    PressKeys({VK_END});
    EVENTUALLY(isOnPage(12));
    EVENTUALLY(!reader.HasState(ID_PAGE_LAST, TBSTATE_ENABLED));
    PressKeys({VK_HOME});
    EVENTUALLY(isOnPage(1));

    reader.Command(ID_AUTO_SCROLL);
    EVENTUALLY(ColourInView(reader.Viewer(), Height(ClientRect(reader.Viewer())) - 1) !=
               PageColour(0, 100, kBestQuality));
    reader.Exit();
}

TEST_CASE("zooming does what it says, between 10 and 400 per cent") {
    WritePdf(L"zoom.pdf", 20);
    const DrivenReader reader(L"zoom.pdf");
    const auto step = [&](UINT command, std::initializer_list<int> ratios) {
        for (const int ratio : ratios) {
            reader.Command(command);
            EVENTUALLY(reader.RatioBox() == std::to_wstring(ratio) + L'%');
        }
        EVENTUALLY(!reader.HasState(command, TBSTATE_ENABLED));
    };
    step(32865, {80, 64, 51, 40, 32, 25, 20, 16, 12, 10});
    TypeInto(reader, ID_SET_RATIO, "100\r");
    step(32866, {125, 156, 195, 243, 303, 378, 400});
    TypeInto(reader, ID_SET_RATIO, "abc\r");
    EVENTUALLY(reader.RatioBox() == L"10%"s);

    // "Zoom in" is the last entry of the Tool menu.
    PressKeys({VK_MENU, 'T'});
    PressKeys({VK_UP});
    PressKeys({VK_RETURN});
    EVENTUALLY(reader.RatioBox() == L"12%"s);

    const HWND box = reader.Part(ID_SET_RATIO);
    ComboBox_SetCurSel(box, 4);
    SendMessageW(GetParent(box), WM_COMMAND, MAKEWPARAM(ID_SET_RATIO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
    EVENTUALLY(ShownColour(reader) == PageColour(0, 150, kBestQuality));

    reader.Command(ID_FIT_WIDTH);
    EVENTUALLY(reader.HasState(ID_FIT_WIDTH, TBSTATE_CHECKED));
    const std::wstring fitted = reader.RatioBox();
    reader.Command(ID_MINIATURE_PANE);
    reader.Command(ID_BOOKMARK_PANE);
    EVENTUALLY(std::stoi(reader.RatioBox()) > std::stoi(fitted));
}

TEST_CASE("the boxes and the panes follow the active window, and the quality holds for all") {
    WritePdf(L"first.pdf", 30, "bookmark 0 1 0 First\nbookmark 0 5 120.9 Fifth\n");
    WritePdf(L"second.pdf", 2);
    const DrivenReader reader(L"first.pdf");
    const HWND tree = FindWindowExW(GetWindow(reader.Part(ID_BOOKMARK_PANE), GW_CHILD), nullptr, WC_TREEVIEWW, nullptr);
    const auto shows = [&](const wchar_t* ratio, int pages, UINT bookmarks) {
        return reader.RatioBox() == ratio && reader.PageBox().ends_with(L'/' + std::to_wstring(pages)) &&
               TreeView_GetCount(tree) == bookmarks &&
               (ColourAt(Thumbnail(reader, 3)) == PageColour(2, 12, kBestQuality)) == (pages > 2);
    };
    reader.Command(ID_ZOOM_OUT);
    EVENTUALLY(shows(L"80%", 30, 2));
    const HWND first = reader.Viewer();
    reader.Open(L"second.pdf");
    EVENTUALLY(shows(L"100%", 2, 0));

    // Beside the active one, the first document turns its pages.
    reader.Command(ID_TAB_NEW_VERTICAL_GROUP);
    EVENTUALLY(IsWindowVisible(first));
    SendMessageW(first, WM_VSCROLL, SB_BOTTOM, 0);
    EVENTUALLY(ColourAt(Middle(ScreenRect(first))) == PageColour(29, 80, kBestQuality));
    CHECK(reader.PageBox() == L"1/2"s);
    SendMessageW(first, WM_VSCROLL, SB_TOP, 0);
    EVENTUALLY(ColourAt(Middle(ScreenRect(first))) == PageColour(0, 80, kBestQuality));

    Click(Middle(ScreenRect(first)));
    EVENTUALLY(shows(L"80%", 30, 2));
    reader.Command(ID_FILE_NEW);
    EVENTUALLY(reader.Title() == L"Orvela Reader"s);
    EVENTUALLY(reader.PageBox() == L"0/0"s);
    CHECK(TreeView_GetCount(tree) == 0);
    reader.Command(ID_FILE_CLOSE);
    EVENTUALLY(shows(L"80%", 30, 2));

    PressKeys({VK_F6});
    PressKeys({VK_F6});
    EVENTUALLY(reader.Focus() == tree);
    Click(ToScreen(tree, POINT{55, TreeView_GetItemHeight(tree) * 3 / 2}));
    EVENTUALLY(reader.PageBox() == L"5/30"s);
    constexpr int kEndOfPage = 720 - 120;
    EVENTUALLY(ColourInView(first, kEndOfPage - 8) == PageColour(4, 80, kBestQuality));
    EVENTUALLY(ColourInView(first, kEndOfPage + 12) == PageColour(5, 80, kBestQuality));

    reader.Command(ID_QUALITY_DRAFT);
    EVENTUALLY(ColourAt(Middle(ScreenRect(first))) == PageColour(4, 80, 0));
    EVENTUALLY(ColourAt(Middle(ScreenRect(reader.Documents().at(1)))) == PageColour(0, 100, 0));

    reader.Command(ID_FILE_CLOSE);
    reader.Command(ID_FILE_CLOSE);
    EVENTUALLY(!IsWindowEnabled(reader.Part(ID_GOTO_PAGE)));
    CHECK(reader.PageBox() + reader.RatioBox() == L"100%"s);
    reader.Exit();
}

TEST_CASE("text of a printed document is copied whole, and found in both directions") {
    constexpr COLORREF kBand = RGB(0, 128, 0);
    PrintJob job(L"letter.ovdf");
    for (const wchar_t* line : {L"Ωμέγα needle", L"hay", L"Needle"}) {
        job.NewPage();
        job.Box({0, 1000, 2480, 2000}, kBand);
        job.Text(600, 400, line, {.size = 100});
    }
    job.Finish();
    const DrivenReader reader(L"letter.ovdf");
    reader.Command(ID_TOOL_TEXT);
    EVENTUALLY(reader.HasState(ID_TOOL_TEXT, TBSTATE_CHECKED));
    const POINT middle = Middle(ScreenRect(reader.Viewer()));
    const LONG top = ScreenRect(reader.Viewer()).top;
    EVENTUALLY(ColourAt(middle) == kBand);
    Drag({middle.x - 300, top + 80}, {middle.x + 200, top + 160});
    PressKeys({VK_CONTROL, 'C'});
    EVENTUALLY(ClipboardText<wchar_t>(CF_UNICODETEXT) == L"Ωμέγα needle"s);
    CHECK(ClipboardText<char>(CF_TEXT).ends_with(" needle"));

    PressKeys({VK_CONTROL, 'F'});
    const HWND find = reader.NextDialog();
    EVENTUALLY(reader.Focus() == GetDlgItem(find, IDC_FIND_TEXT));
    Type("needle\r\r");
    EVENTUALLY(reader.PageBox() == L"3/3"s);
    Type("\r");
    CHECK(reader.DismissMessage() == L"Not found the string"s);

    CheckDlgButton(find, IDC_LOOK_UP, BST_CHECKED);
    Press(find, IDCANCEL);
    EVENTUALLY(!IsWindowVisible(find));
    reader.Command(ID_EDIT_FIND);
    EVENTUALLY(IsWindowVisible(find));
    Press(find, IDOK);
    EVENTUALLY(reader.PageBox() == L"1/3"s);
    reader.Exit();
}

TEST_CASE("a page that cannot be read is shown crossed out, in the page and in its thumbnail") {
    constexpr COLORREF kPaper = RGB(20, 120, 200);
    constexpr COLORREF kCrossed = RGB(128, 128, 128);
    const auto count = [](HWND window, COLORREF colour) {
        const Canvas picture(window);
        return CountOf(picture, picture.Bounds(), colour);
    };
    PrintWithUnreadablePage(L"damaged.ovdf", kPaper);
    const DrivenReader reader(L"damaged.ovdf");
    EVENTUALLY((reader.PageBox() == L"1/3"s && ShownColour(reader) == kPaper));
    EVENTUALLY(count(reader.Part(ID_MINIATURE_PANE), kCrossed) > 100);
    reader.Command(ID_PAGE_NEXT);
    EVENTUALLY((reader.PageBox() == L"2/3"s && count(reader.Viewer(), kCrossed) > 400));
    const int paperShown = count(reader.Viewer(), kPaper);
    CHECK(paperShown == 0);
    reader.Command(ID_PAGE_NEXT);
    EVENTUALLY((reader.PageBox() == L"3/3"s && ShownColour(reader) == kPaper));
    reader.Exit();
}

TEST_CASE("a long search shows how far it has come, lets the pages be turned meanwhile, and stops on Escape") {
    // Four seconds for a whole search.
    WritePdf(L"slow.pdf", 400, "slow 10\n");
    const DrivenReader reader(L"slow.pdf");
    const auto status = [&] { return TextOf(reader.Part(ID_STATUS_BAR)); };
    const auto searching = [&] { return status().starts_with(L"Searching page "); };
    EVENTUALLY(reader.PageBox() == L"1/400"s);
    PressKeys({VK_CONTROL, 'F'});
    const HWND find = reader.NextDialog();
    EVENTUALLY(reader.Focus() == GetDlgItem(find, IDC_FIND_TEXT));

    Type("page 400\r");
    EVENTUALLY(searching());
    Canvas(GetDesktopWindow()).SaveBmp(L"searching.bmp");
    reader.Command(ID_PAGE_NEXT);
    EVENTUALLY(reader.PageBox() == L"2/400"s);
    CHECK(searching());
    EVENTUALLY(reader.PageBox() == L"400/400"s);
    EVENTUALLY(status() == L"Ready"s);

    // From the hit upwards, the first page that names a page 1 is page 199.
    CheckDlgButton(find, IDC_LOOK_UP, BST_CHECKED);
    SetDlgItemTextW(find, IDC_FIND_TEXT, L"page 1");
    reader.Command(ID_PAGE_FIRST);
    EVENTUALLY(reader.PageBox() == L"1/400"s);
    Press(find, IDOK);
    EVENTUALLY(searching());
    PressKeys({VK_ESCAPE});
    EVENTUALLY(status() == L"Ready"s);
    CHECK(reader.PageBox() == L"1/400"s);
    CHECK(IsWindowVisible(find));
    CHECK_FALSE(FindWindowW(L"#32770", L"Orvela Reader"));
    reader.Exit();
}

TEST_CASE("the page in view is printed") {
    constexpr COLORREF kColours[] = {RGB(255, 0, 0), RGB(0, 0, 255)};
    PrintJob job(L"colours.ovdf");
    for (const COLORREF colour : kColours) {
        job.NewPage();
        job.Box({0, 600, 2480, 3000}, colour);
    }
    job.Finish();
    const PostScriptPrinter printer;
    printer.MakeDefault();

    const DrivenReader reader(L"colours.ovdf");
    EVENTUALLY(reader.PageBox() == L"1/2"s);
    reader.Command(ID_PAGE_NEXT);
    reader.Command(ID_FILE_PRINT);
    const HWND dialog = reader.NextDialog();
    CheckRadioButton(dialog, IDC_ALL_PAGES, IDC_PAGE_RANGE, IDC_CURRENT_PAGE);
    Press(dialog, IDOK);
    EVENTUALLY((FileExists(L"printed.ps") && IsWindowEnabled(reader.Frame())));
    reader.Exit();

    const auto sheets = printer.TakeSheets(20);
    REQUIRE(sheets.size() == 1);
    CHECK(ColourDistance(sheets[0].At(80, 120), kColours[1]) < 40);
}

TEST_CASE("the about box tells the history and the address") {
    const DrivenReader reader;
    reader.Command(ID_APP_ABOUT);
    const HWND about = reader.NextDialog();
    const std::wstring history = TextOf(GetDlgItem(about, IDC_HISTORY));
    CHECK(history.starts_with(L"ver 1.1.2\r\n"));
    CHECK(history.find(L"system.\r\n\r\nver 1.0.9\r\n") != history.npos);
    CHECK(TextOf(GetDlgItem(about, IDC_LINK)).starts_with(L"http"));
    Press(about, IDOK);
    EVENTUALLY(!IsWindow(about));
    reader.Exit();
}
