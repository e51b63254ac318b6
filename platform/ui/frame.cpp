#include "platform/ui/frame.h"

#include "platform/ui/bars/customize_dialog.h"
#include "platform/ui/layout_store.h"
#include "platform/ui/resource.h"
#include "platform/win/library.h"
#include "platform/win/text.h"

namespace {

constexpr POINT kSmallestSize = {420, 300};
constexpr SIZE kStandardSize = {1120, 860};

RECT StandardRect() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    OffsetRect(&work, -work.left, -work.top);  // a window's placement counts from the corner of the work area
    return Centred(
        work, {std::min(kStandardSize.cx, Width(work) * 15 / 16), std::min(kStandardSize.cy, Height(work) * 15 / 16)});
}

void SetIcon(HWND window, UINT resource, int kind, int sizeMetric) {
    const int size = GetSystemMetrics(sizeMetric);
    const HANDLE icon = LoadImageW(ThisModule(), MAKEINTRESOURCEW(resource), IMAGE_ICON, size, size, 0);
    SendMessageW(window, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
}

}  // namespace

FrameWindow::FrameWindow(FrameSpec spec)
    : PaintedWindow({.className = WindowClass(spec.className),
                     .text = LoadText(spec.resource),
                     .style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                     .exStyle = spec.exStyle,
                     .rect = StandardRect()}),
      spec_(std::move(spec)),
      accelerators_(LoadAcceleratorsW(ThisModule(), MAKEINTRESOURCEW(spec_.resource))),
      menus_(*this),
      statusBar_(hwnd()),
      bars_(*this),
      panes_(*this, commands_),
      documents_(*this, commands_) {
    SetIcon(hwnd(), spec_.resource, ICON_BIG, SM_CXICON);
    SetIcon(hwnd(), spec_.resource, ICON_SMALL, SM_CXSMICON);
    catalog_.AddNames(ReadMenu(spec_.documentMenu));
    bars_.TheMenuBar().SetMenu(ReadMenu(spec_.resource));
    AddCommands();
}

void FrameWindow::Show(int showState) {
    const bool ordinary = showState == SW_SHOWNORMAL || showState == SW_SHOW || showState == SW_SHOWDEFAULT;
    ShowWindow(hwnd(), startMaximised_ && ordinary ? SW_SHOWMAXIMIZED : showState);
    Arrange();
    OnIdle();
    UpdateWindow(hwnd());
}

void FrameWindow::AddToolbar(UINT id, std::wstring title, std::span<const UINT> commands) {
    BarState bar{.id = id, .title = std::move(title), .place = {.row = 1}};
    for (const UINT command : commands) {
        bar.buttons.push_back({command});
    }
    bars_.Layout().push_back(std::move(bar));
    AddBarCommand(id);
}

void FrameWindow::RestoreLayout() {
    standardLayout_ = {.window = StandardRect(), .bars = bars_.Layout(), .panes = panes_.Layout()};
    FrameLayout layout = LoadLayout(spec_.layoutKey, standardLayout_);
    bars_.Layout() = std::move(layout.bars);
    panes_.Layout() = std::move(layout.panes);
    statusBarShown_ = layout.statusBar;
    startMaximised_ = layout.maximised;
    const WINDOWPLACEMENT placement{.length = sizeof placement, .showCmd = SW_HIDE, .rcNormalPosition = layout.window};
    SetWindowPlacement(hwnd(), &placement);
    Arrange();
}

void FrameWindow::OnActiveDocumentChanged() {
    const DocumentWindow* active = documents_.Active();
    const std::wstring title = active ? WindowText(active->hwnd()) : L"";
    SetWindowTextW(hwnd(), (LoadText(spec_.resource) + (title.empty() ? L"" : L" - " + title)).c_str());
    if (std::exchange(showsDocumentMenu_, active) == static_cast<bool>(active)) return;
    bars_.TheMenuBar().SetMenu(ReadMenu(active ? spec_.documentMenu : spec_.resource));
    Arrange();
}

LRESULT FrameWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (const auto result = menus_.OnFrameMessage(message, wParam, lParam)) return *result;
    switch (message) {
        case WM_COMMAND:
            Execute(LOWORD(wParam));
            return 0;
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) Arrange();
            return 0;
        case WM_GETMINMAXINFO:
            reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = kSmallestSize;
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & kSystemCommandMask) != SC_KEYMENU || lParam || IsIconic(hwnd())) break;
            bars_.TheMenuBar().ToggleKeyboardMode();
            return 0;
        case WM_CONTEXTMENU:
            if (!Contains(ClientRect(hwnd()), FromScreen(hwnd(), ContextMenuPoint(hwnd(), lParam)))) break;
            menus_.Show(BarList(), ContextMenuPoint(hwnd(), lParam));
            return 0;
        case WM_ACTIVATE:
            bars_.TheMenuBar().LeaveKeyboardMode();
            break;
        case WM_NCACTIVATE:
        case WM_SETFOCUS:
            return DefFrameProcW(hwnd(), documents_.hwnd(), message, wParam, lParam);
        case WM_ENABLE:
            EnableOwnedWindows(wParam);
            break;
        case WM_SYSCOLORCHANGE:
        case WM_DISPLAYCHANGE:
            ReloadColours();
            RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
            break;
        case WM_ENDSESSION:
            if (wParam) SaveLayout();
            return 0;
        case WM_CLOSE:
            Close();
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            break;
    }
    return PaintedWindow::OnMessage(message, wParam, lParam);
}

CommandState FrameWindow::StateOf(UINT command) {
    const Command* found = Route(command);
    return Guarded(CommandState{false}, [&] { return found ? found->state() : CommandState{false}; });
}

void FrameWindow::ShowPrompt(UINT command) {
    const bool isToggle = bars_.Find(command) || std::ranges::count(panes_.Panes(), command, &Pane::Id);
    statusBar_.ShowPrompt(isToggle ? LoadText(IDS_TOGGLE_PROMPT) : CommandCatalog::Prompt(command));
}

Menu FrameWindow::Expand(UINT command) {
    if (command == ID_VIEW_TOOLBARS) return BarList();
    return command == ID_WINDOW_MANAGER ? documents_.WindowList() : Menu();
}

void FrameWindow::Arrange() {
    if (IsIconic(hwnd())) return;
    RECT area = ClientRect(hwnd());
    statusBar_.Arrange(area, statusBarShown_);
    MoveTo(documents_.hwnd(), panes_.Arrange(bars_.Arrange(area)));
}

void FrameWindow::FocusDocument() {
    // The focus would activate the frame, also from under a dialog.
    if (!IsWindowEnabled(hwnd()) || !IsWindowVisible(hwnd())) return;
    SetFocus(documents_.Active() ? documents_.Active()->hwnd() : hwnd());
}

void FrameWindow::Paint(HDC dc) {
    Fill(dc, ClientRect(hwnd()), Colours().dock);
}

void FrameWindow::AddCommands() {
    commands_[ID_APP_EXIT] = {[this] { Close(); }};
    commands_[ID_NEXT_PANE] = {[this] { FocusNeighbour(true); }};
    commands_[ID_PREV_PANE] = {[this] { FocusNeighbour(false); }};
    commands_[ID_VIEW_CUSTOMIZE] = {
        [this] { CustomizeDialog(*this, bars_.Layout(), standardLayout_.bars).DoModal(hwnd()); }};
    commands_[ID_STATUS_BAR] = {[this] {
                                    statusBarShown_ = !statusBarShown_;
                                    Arrange();
                                },
                                [this] { return CommandState::CheckedIf(statusBarShown_); }};
    for (UINT id = ID_USER_TOOLBAR_FIRST; id <= ID_USER_TOOLBAR_LAST; ++id) {
        AddBarCommand(id);
    }
}

void FrameWindow::AddBarCommand(UINT id) {
    commands_[id] = {
        [=, this] {
            bars_.Find(id)->visible ^= true;
            Arrange();
        },
        [=, this] { return bars_.Find(id) ? CommandState::CheckedIf(bars_.Find(id)->visible) : CommandState{false}; }};
}

const Command* FrameWindow::Route(UINT command) const {
    const DocumentWindow* active = documents_.Active();
    for (const CommandMap* map : {active ? &active->Commands() : &commands_, &commands_}) {
        if (const auto found = map->find(command); found != map->end()) return &found->second;
    }
    return nullptr;
}

void FrameWindow::Execute(UINT command) {
    if (!IsWindowEnabled(hwnd()) || !StateOf(command).enabled) return;
    try {
        Route(command)->run();
    } catch (const std::exception& failure) {
        ShowMessage(hwnd(), LoadText(IDS_COMMAND_FAILED) + AnsiToWide(failure.what()));
    }
}

Menu FrameWindow::BarList() {
    Menu list;
    for (const BarState& bar : bars_.Layout()) {
        if (bar.id != ID_MENU_BAR) list.push_back({bar.id, EscapeMnemonics(bar.title)});
    }
    list.emplace_back();
    for (const Pane* pane : panes_.Panes()) {
        list.push_back({pane->Id(), EscapeMnemonics(pane->Title())});
    }
    list.emplace_back();
    list.push_back({ID_VIEW_CUSTOMIZE, LoadText(IDS_CUSTOMIZE)});
    return list;
}

// A modal dialog disables only its owner, but what floats beside the frame must wait as well.
void FrameWindow::EnableOwnedWindows(bool enabled) {
    for (const HWND window : std::exchange(disabledWithFrame_, {})) {
        EnableWindow(window, TRUE);
    }
    if (enabled) return;
    const auto disable = [](HWND window, LPARAM self) WINAPI -> BOOL {
        auto& frame = *reinterpret_cast<FrameWindow*>(self);
        if (GetWindow(window, GW_OWNER) == frame.hwnd() && IsWindowVisible(window) && !EnableWindow(window, FALSE)) {
            frame.disabledWithFrame_.push_back(window);
        }
        return TRUE;
    };
    EnumThreadWindows(GetCurrentThreadId(), disable, reinterpret_cast<LPARAM>(this));
}

void FrameWindow::SaveLayout() {
    WINDOWPLACEMENT placement{sizeof placement};
    GetWindowPlacement(hwnd(), &placement);
    const bool maximised = IsZoomed(hwnd()) || (IsIconic(hwnd()) && (placement.flags & WPF_RESTORETOMAXIMIZED));
    StoreLayout(spec_.layoutKey,
                {placement.rcNormalPosition, maximised, statusBarShown_, bars_.Layout(), panes_.Layout()});
}

void FrameWindow::Close() {
    if (!IsWindowEnabled(hwnd())) return;  // a dialog is still at work on a document
    SaveLayout();
    ShowOwnedPopups(hwnd(), FALSE);
    ShowWindow(hwnd(), SW_HIDE);
    for (DocumentWindow* document : documents_.All()) {
        if (document != documents_.Active()) documents_.Close(*document);
    }
    if (documents_.Active()) documents_.Close(*documents_.Active());
    DestroyWindow(hwnd());
}
