// Rearranging the window with the mouse and the keyboard, and finding it so at the next start.
#include <windows.h>

#include <shlwapi.h>

#include "tests/reader/driven_reader.h"

using namespace std::literals;

namespace {

constexpr auto kSaved = DrivenReader::Layout::Saved;

bool Floats(const DrivenReader& reader, UINT id) {
    return IsWindowVisible(reader.Part(id)) && GetAncestor(reader.Part(id), GA_ROOT) != reader.Frame();
}

bool IsDockedAt(const DrivenReader& reader, UINT id, Side side) {
    const HWND part = reader.Part(id);
    return IsWindowVisible(part) && !Floats(reader, id) &&
           DepthOf(Middle(ScreenRect(part)), ScreenRect(reader.DocumentArea()), side) < 0;
}

RECT GroupRect(const DrivenReader& reader, UINT pane) {
    return ScreenRect(GetParent(reader.Part(pane)));
}

POINT Near(const RECT& rect, int x, int y) {
    return {x < 0 ? rect.right + x : rect.left + x, y < 0 ? rect.bottom + y : rect.top + y};
}

POINT Gripper(const DrivenReader& reader, UINT bar) {
    return Near(ScreenRect(reader.Part(bar)), 4, 6);
}

void ChooseInMenu(std::string_view mnemonics) {
    EVENTUALLY(IsWindowVisible(FindWindowW(L"#32768", nullptr)));
    Type(mnemonics);
    EVENTUALLY(!IsWindowVisible(FindWindowW(L"#32768", nullptr)));
}

}  // namespace

TEST_CASE("panes dock, resize, float, hide themselves, close and come back, and stay so") {
    WritePdf(L"panes.pdf", 3);
    RECT floating{};
    {
        const DrivenReader reader(L"panes.pdf");
        EVENTUALLY(IsDockedAt(reader, ID_MINIATURE_PANE, Side::Left));
        CHECK(GetParent(reader.Part(ID_BOOKMARK_PANE)) == GetParent(reader.Part(ID_MINIATURE_PANE)));

        // The second tab goes to the marker at the right.
        const RECT documents = ScreenRect(reader.DocumentArea());
        Drag(Near(GroupRect(reader, ID_MINIATURE_PANE), 130, -14), {documents.right - 27, Middle(documents).y});
        EVENTUALLY(IsDockedAt(reader, ID_BOOKMARK_PANE, Side::Right));
        EVENTUALLY(IsDockedAt(reader, ID_MINIATURE_PANE, Side::Left));

        const POINT splitter = Near(GroupRect(reader, ID_BOOKMARK_PANE), 2, 200);
        Drag(splitter, {splitter.x - 60, splitter.y});
        EVENTUALLY(Width(GroupRect(reader, ID_BOOKMARK_PANE)) == 260);

        Drag(Near(GroupRect(reader, ID_MINIATURE_PANE), 60, 10), Near(documents, 200, 100));
        EVENTUALLY(Floats(reader, ID_MINIATURE_PANE));
        floating = GroupRect(reader, ID_MINIATURE_PANE);
        EVENTUALLY(ColourAt(ToScreen(reader.Part(ID_MINIATURE_PANE), POINT{46, 60})) == PageColour(0, 12, 2));

        Click(Near(GroupRect(reader, ID_BOOKMARK_PANE), -27, 10));  // the pin
        EVENTUALLY(!IsWindowVisible(reader.Part(ID_BOOKMARK_PANE)));
        reader.Exit();
    }
    const DrivenReader reader(L"panes.pdf", kSaved);
    EVENTUALLY(Floats(reader, ID_MINIATURE_PANE));
    CHECK(GroupRect(reader, ID_MINIATURE_PANE) == floating);
    CHECK_FALSE(IsWindowVisible(reader.Part(ID_BOOKMARK_PANE)));

    const RECT documents = ScreenRect(reader.DocumentArea());
    int tremble = 0;  // as a hand does; a single move can get lost among those that a new window causes
    const auto showsWithPointerAt = [&](POINT point) {
        MoveMouse({point.x, point.y + (tremble ^= 1)});
        return IsWindowVisible(reader.Part(ID_BOOKMARK_PANE));
    };
    EVENTUALLY(showsWithPointerAt({documents.right + 14, documents.top + 30}));
    CHECK(Width(GroupRect(reader, ID_BOOKMARK_PANE)) == 260);
    CHECK(ScreenRect(reader.DocumentArea()) == documents);
    EVENTUALLY(!showsWithPointerAt(Near(documents, 20, -60)));

    // By keyboard: into the thumbnails, their menu, "Dock Bottom"; then "Hide", and back from the View menu.
    reader.Command(ID_NEXT_PANE);
    EVENTUALLY(reader.Focus() == reader.Part(ID_MINIATURE_PANE));
    PressKeys({VK_MENU, VK_OEM_MINUS});
    ChooseInMenu("b");
    EVENTUALLY(IsDockedAt(reader, ID_MINIATURE_PANE, Side::Bottom));
    Click(Near(GroupRect(reader, ID_MINIATURE_PANE), -10, 15));
    EVENTUALLY(!IsWindowVisible(reader.Part(ID_MINIATURE_PANE)));
    PressKeys({VK_MENU, 'V'});
    Type("t");
    for (int entry = 0; entry < 3; ++entry) {
        PressKeys({VK_DOWN});
    }
    Type("\r");
    EVENTUALLY(IsDockedAt(reader, ID_MINIATURE_PANE, Side::Bottom));
    reader.Exit();
}

TEST_CASE("toolbars move and are made by the user, and a damaged layout gives the standard one") {
    WritePdf(L"bars.pdf", 3);
    {
        const DrivenReader reader(L"bars.pdf");
        EVENTUALLY(reader.Focus() == reader.Viewer());
        const RECT documents = ScreenRect(reader.DocumentArea());
        Drag(Gripper(reader, ID_TOOLS_TOOLBAR), Near(documents, -5, 100));
        EVENTUALLY(IsDockedAt(reader, ID_TOOLS_TOOLBAR, Side::Right));
        Click(Near(ScreenRect(reader.Part(ID_TOOLS_TOOLBAR)), 15, 9 + 26 + 13));  // its second button
        EVENTUALLY(reader.HasState(ID_TOOL_TEXT, TBSTATE_CHECKED));
        Drag(Gripper(reader, ID_VIEW_TOOLBAR), Middle(documents));
        EVENTUALLY(Floats(reader, ID_VIEW_TOOLBAR));
        reader.Command(ID_STATUS_BAR);

        reader.Command(ID_VIEW_CUSTOMIZE);
        const HWND customize = reader.NextDialog();
        CHECK_FALSE(IsWindowEnabled(GetAncestor(reader.Part(ID_VIEW_TOOLBAR), GA_ROOT)));
        Press(customize, IDC_TOOLBAR_NEW);
        Press(reader.NextDialog(), IDOK);
        EVENTUALLY(IsWindowEnabled(GetDlgItem(customize, IDC_TOOLBAR_DELETE)));
        SendDlgItemMessageW(customize, IDC_CATEGORIES, CB_SETCURSEL, 1, 0);  // Edit, which begins with Copy
        SendMessageW(customize, WM_COMMAND, MAKEWPARAM(IDC_CATEGORIES, CBN_SELCHANGE), 0);
        Press(customize, IDC_BUTTON_ADD);
        Press(customize, IDOK);
        EVENTUALLY(IsWindowEnabled(reader.Frame()));
        reader.Exit();
    }
    {
        const DrivenReader reader(L"", kSaved);
        EVENTUALLY(Floats(reader, ID_VIEW_TOOLBAR));
        CHECK(IsDockedAt(reader, ID_TOOLS_TOOLBAR, Side::Right));
        CHECK_FALSE(IsWindowVisible(reader.Part(ID_STATUS_BAR)));
        const HWND own = reader.Part(ID_USER_TOOLBAR_FIRST);
        CHECK(TextOf(own) == L"Custom 1"s);
        CHECK(SendDlgItemMessageW(own, ID_USER_TOOLBAR_FIRST, TB_COMMANDTOINDEX, ID_EDIT_COPY, 0) == 0);
        reader.Exit();
    }
    const char junk[] = "no layout at all";
    SHSetValueW(HKEY_CURRENT_USER, kLayoutKey, L"Layout", REG_BINARY, junk, sizeof junk);
    const DrivenReader reader(L"", kSaved);
    CHECK(IsDockedAt(reader, ID_TOOLS_TOOLBAR, Side::Top));
    CHECK(IsDockedAt(reader, ID_MINIATURE_PANE, Side::Left));
    CHECK(IsWindowVisible(reader.Part(ID_STATUS_BAR)));
}

TEST_CASE("documents show as tabs, in groups and as windows") {
    for (const wchar_t* name : {L"a.pdf", L"b.pdf", L"c.pdf"}) {
        WritePdf(name, 1);
    }
    const DrivenReader reader(L"a.pdf");
    reader.Open(L"b.pdf");
    reader.Open(L"c.pdf");
    const auto shown = [&] { return std::ranges::count_if(reader.Documents(), IsWindowVisible); };
    const auto isActive = [&](const wchar_t* name) { return reader.Title().ends_with(name); };
    const RECT area = ScreenRect(reader.DocumentArea());
    CHECK(shown() == 1);

    PressKeys({VK_CONTROL, VK_TAB});
    EVENTUALLY(isActive(L"a.pdf"));
    RightClick(Near(area, 30, 14));
    ChooseInMenu("z");
    EVENTUALLY(ScreenRect(reader.Viewer()).top > Middle(area).y);
    CHECK(shown() == 2);

    // The first tab, now b, joins a below.
    Drag(Near(area, 30, 14), Near(area, 300, -100));
    EVENTUALLY(isActive(L"b.pdf"));
    EVENTUALLY(ScreenRect(reader.Viewer()).top > Middle(area).y);

    reader.Command(ID_WINDOW_TILE);
    EVENTUALLY(shown() == 3);
    EVENTUALLY(Height(ScreenRect(reader.Documents()[2])) == Height(area) / 3);
    CHECK(HasStyle(reader.Documents()[0], WS_CAPTION));
    PostMessageW(reader.Documents()[0], WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EVENTUALLY(shown() == 2);
    CHECK_FALSE(HasStyle(reader.Documents()[0], WS_CAPTION));

    reader.Command(ID_WINDOW_MANAGER);
    const HWND windows = reader.NextDialog();
    CHECK(SendDlgItemMessageW(windows, IDC_WINDOW_LIST, LB_GETCOUNT, 0, 0) == 3);
    SendDlgItemMessageW(windows, IDC_WINDOW_LIST, LB_SETSEL, TRUE, 0);
    Press(windows, IDC_WINDOWS_CLOSE);
    Press(windows, IDOK);
    EVENTUALLY(IsWindowEnabled(reader.Frame()));
    CHECK(isActive(L"c.pdf"));
    CHECK(Height(ScreenRect(reader.Viewer())) > Height(area) - 40);

    // Along the only tab, until its close button is hit.
    for (int x = 56; x < 100; x += 8) {
        Click(Near(area, x, 14));
    }
    EVENTUALLY(reader.Documents().empty());
    reader.Exit();
}
