#include "platform/ui/documents/document_area.h"

#include "platform/ui/documents/windows_dialog.h"
#include "platform/ui/resource.h"

namespace {

constexpr UINT kFirstChildId = 0xFF00;
constexpr DWORD kOverlappingStyle = WS_OVERLAPPEDWINDOW;

constexpr std::pair<UINT, TabMove> kTabCommands[] = {
    {ID_TAB_NEW_VERTICAL_GROUP, TabMove::NewVerticalGroup},
    {ID_TAB_NEW_HORIZONTAL_GROUP, TabMove::NewHorizontalGroup},
    {ID_TAB_TO_PREVIOUS_GROUP, TabMove::ToPreviousGroup},
    {ID_TAB_TO_NEXT_GROUP, TabMove::ToNextGroup},
};

HWND MakeClient(HWND frame) {
    CLIENTCREATESTRUCT parameters{.idFirstChild = kFirstChildId};
    return MakeWindow({.className = L"MDIClient",
                       .style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES,
                       .parent = frame,
                       .parameter = &parameters});
}

void SetOverlapping(HWND document, bool overlapping) {
    if (IsIconic(document)) ShowWindow(document, SW_SHOWNOACTIVATE);
    const DWORD style = GetWindowStyle(document) & ~kOverlappingStyle;
    SetWindowLongW(document, GWL_STYLE, overlapping ? style | kOverlappingStyle : style);
    SetWindowPos(document, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (overlapping) SetShown(document, true);
}

}  // namespace

DocumentArea::DocumentArea(FrameSite& site, CommandMap& commands)
    : PaintedWindow(MakeClient(site.FrameHandle())), site_(site) {
    AddCommands(commands);
    Listen();
}

void DocumentArea::Add(std::unique_ptr<DocumentWindow> document) {
    SetTabbed(true);
    DocumentWindow& added = *documents_.emplace_back(std::move(document));
    const auto icon = SendMessageW(site_.FrameHandle(), WM_GETICON, ICON_SMALL, 0);
    SendMessageW(added.hwnd(), WM_SETICON, ICON_SMALL, icon);
    tabs_.Add(added.hwnd(), active_ ? active_->hwnd() : nullptr);
    Activate(added);
}

void DocumentArea::Close(DocumentWindow& document) {
    const auto found = std::ranges::find(documents_, &document, &std::unique_ptr<DocumentWindow>::get);
    if (found == documents_.end()) return;
    closed_.push_back(std::move(*found));
    documents_.erase(found);
    const HWND successor = tabs_.Remove(document.hwnd());
    hot_.reset();
    if (!successor) {
        active_ = nullptr;
        site_.OnActiveDocumentChanged();
    } else if (active_ == &document) {
        Activate(DocumentOf(successor));
    }
    SendMessageW(hwnd(), WM_MDIDESTROY, reinterpret_cast<WPARAM>(document.hwnd()), 0);
    PlaceDocuments();
    site_.FocusDocument();
}

void DocumentArea::DeleteClosed() {
    closed_.clear();
}

std::vector<DocumentWindow*> DocumentArea::All() const {
    std::vector<DocumentWindow*> all;
    std::ranges::transform(documents_, std::back_inserter(all), &std::unique_ptr<DocumentWindow>::get);
    return all;
}

void DocumentArea::Activate(DocumentWindow& document) {
    tabs_.BringToFront(document.hwnd());
    PlaceDocuments();
    if (IsIconic(document.hwnd())) SendMessageW(hwnd(), WM_MDIRESTORE, reinterpret_cast<WPARAM>(document.hwnd()), 0);
    SendMessageW(hwnd(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(document.hwnd()), 0);
    OnActivated(document);
    site_.FocusDocument();
}

void DocumentArea::ActivateNeighbour(bool forwards) {
    std::vector<HWND> order;
    for (const TabGroups::Group& group : tabs_.Groups()) {
        order.insert(order.end(), group.tabs.begin(), group.tabs.end());
    }
    if (!active_) return;
    const size_t index = std::ranges::find(order, active_->hwnd()) - order.begin();
    Activate(DocumentOf(order[(index + (forwards ? 1 : order.size() - 1)) % order.size()]));
}

void DocumentArea::OnActivated(DocumentWindow& document) {
    if (active_ == &document || !std::ranges::count(All(), &document)) return;
    active_ = &document;
    tabs_.BringToFront(document.hwnd());
    PlaceDocuments();
    site_.OnActiveDocumentChanged();
}

void DocumentArea::ShowAsTabs() {
    SetTabbed(true);
}

void DocumentArea::Cascade() {
    SetTabbed(false);
    SendMessageW(hwnd(), WM_MDICASCADE, 0, 0);
}

void DocumentArea::Tile() {
    SetTabbed(false);
    SendMessageW(hwnd(), WM_MDITILE, MDITILE_HORIZONTAL, 0);
}

Menu DocumentArea::WindowList() const {
    Menu list;
    for (const auto& document : documents_) {
        const UINT command = ID_WINDOW_FIRST + list.size();
        if (command > ID_WINDOW_LAST) break;
        list.push_back({command, L'&' + std::to_wstring(list.size() + 1) + L' ' + EscapeMnemonics(document->Name())});
    }
    list.push_back({ID_WINDOW_MANAGER, LoadText(IDS_WINDOW_MANAGER)});
    return list;
}

void DocumentArea::AddCommands(CommandMap& commands) {
    const auto anyOpen = [this] { return CommandState::EnabledIf(active_); };
    commands[ID_WINDOW_CASCADE] = {[this] { Cascade(); }, anyOpen};
    commands[ID_WINDOW_TILE] = {[this] { Tile(); }, anyOpen};
    commands[ID_WINDOW_ARRANGE] = {[this] { SendMessageW(hwnd(), WM_MDIICONARRANGE, 0, 0); }, anyOpen};
    commands[ID_WINDOW_MANAGER] = {[this] { WindowsDialog(*this).DoModal(site_.FrameHandle()); }};
    commands[ID_TAB_CANCEL] = {[] {}};
    for (const auto& [command, move] : kTabCommands) {
        commands[command] = {
            [move = move, this] {
                tabs_.Apply(move, active_->hwnd());
                PlaceDocuments();
            },
            [move = move, this] {
                return CommandState::EnabledIf(tabbed_ && active_ && tabs_.Allows(move, active_->hwnd()));
            }};
    }
    for (size_t index = 0; index <= ID_WINDOW_LAST - ID_WINDOW_FIRST; ++index) {
        commands[ID_WINDOW_FIRST + index] = {[=, this] { Activate(*documents_[index]); },
                                             [=, this] {
                                                 if (index >= documents_.size()) return CommandState{false};
                                                 return CommandState::CheckedIf(documents_[index].get() == active_);
                                             }};
    }
}

DocumentWindow& DocumentArea::DocumentOf(HWND window) const {
    return **std::ranges::find(documents_, window, &DocumentWindow::hwnd);
}

void DocumentArea::SetTabbed(bool tabbed) {
    if (tabbed == tabbed_) return;
    DocumentWindow* const active = active_;
    tabbed_ = false;  // nothing is placed until all have their new style
    for (const auto& document : documents_) {
        SetOverlapping(document->hwnd(), !tabbed);
    }
    tabbed_ = tabbed;
    if (active) Activate(*active);
}

void DocumentArea::PlaceDocuments() {
    Invalidate();
    if (!tabbed_) return;
    const std::vector<RECT> rects = tabs_.Arrange(ClientRect(hwnd()));
    const std::vector<TabGroups::Group> groups = tabs_.Groups();
    for (size_t index = 0; index < groups.size(); ++index) {
        RECT rect = rects[index];
        TakeStrip(rect, Side::Top, TabStrip::Thickness());
        MoveTo(groups[index].front, rect);
        SetShown(groups[index].front, true);
        for (const HWND tab : groups[index].tabs) {
            if (tab != groups[index].front) SetShown(tab, false);
        }
    }
}
