#include "platform/ui/panes/pane_docks.h"

#include "platform/ui/drag.h"
#include "platform/ui/popup_menus.h"
#include "platform/ui/resource.h"

namespace {

constexpr SIZE kFirstFloatingSize = {220, 360};
constexpr int kCaptionGrip = 12;
// The timer only wakes the message loop, which then calls Refresh.
constexpr UINT_PTR kSlideInTimer = 1;
constexpr UINT kSlideInCheckMs = 100;
constexpr DWORD kSlideInDelayMs = 400;

}  // namespace

PaneDocks::PaneDocks(FrameSite& site, CommandMap& commands) : site_(site), commands_(commands) {
    for (const Side side : kSides) {
        strips_.emplace(side, new AutoHideStrip(site.FrameHandle(), *this, side));
    }
}

void PaneDocks::Add(Pane& pane, const Pane* tabbedWith) {
    const UINT id = pane.Id();
    panes_.push_back(&pane);
    if (!menuPane_) {
        menuPane_ = id;
        AddMenuCommands();
    }
    if (tabbedWith) {
        layout_.GroupOf(tabbedWith->Id()).panes.push_back(id);
    } else {
        layout_.groups.push_back({.panes = {id}, .front = id});
    }

    const size_t index = slots_.size();
    FloatingFrame::Handlers handlers{
        .close = [=, this] { Close(layout_.groups.at(index).front); },
        .moved = [=, this](const RECT& rect) { layout_.groups.at(index).floatingRect = rect; },
    };
    slots_.push_back({std::make_unique<FloatingFrame>(site_.FrameHandle(), WS_THICKFRAME, std::move(handlers)),
                      std::unique_ptr<PaneGroupWindow>(new PaneGroupWindow(site_.FrameHandle(), *this))});

    commands_[id] = {[=, this] { layout_.closed.contains(id) ? Activate(id) : Close(id); },
                     [=, this] { return CommandState::CheckedIf(!layout_.closed.contains(id)); }};
}

RECT PaneDocks::Arrange(const RECT& area) {
    area_ = area;
    const PaneArrangement arrangement = layout_.Arrange(area, AutoHideStrip::Thickness());
    for (const Pane* pane : panes_) {
        if (layout_.closed.contains(pane->Id())) Reparent(pane->hwnd(), site_.FrameHandle());
    }
    for (size_t index = 0; index < slots_.size(); ++index) {
        PlaceGroup(index, index < arrangement.groups.size() ? arrangement.groups[index] : RECT{});
    }
    PlaceStrips(arrangement);
    return arrangement.rest;
}

void PaneDocks::Refresh() {
    for (const Slot& slot : slots_) {
        slot.window->RefreshCaption();
    }
    SlideInWhenLeft();
}

void PaneDocks::Activate(UINT pane) {
    SlideOut(pane);
    SetFocus((*std::ranges::find(panes_, pane, &Pane::Id))->hwnd());
    Refresh();
}

const Pane* PaneDocks::PaneAround(HWND window) const {
    const auto found = std::ranges::find_if(panes_, [&](const Pane* pane) { return IsWithin(pane->hwnd(), window); });
    return found == panes_.end() ? nullptr : *found;
}

void PaneDocks::ShowMenu(UINT pane, const RECT& beside) {
    menuPane_ = pane;
    site_.Menus().ShowBeside(ReadPopupMenu(IDR_PANE_MENU), beside);
}

void PaneDocks::Close(UINT pane) {
    layout_.Close(pane);
    slidOut_ = 0;
    site_.Arrange();
    site_.FocusDocument();
}

void PaneDocks::SlideOut(UINT pane) {
    layout_.Open(pane);
    slidOut_ = layout_.GroupOf(pane).mode == PaneMode::AutoHide ? pane : 0;
    lastInUse_ = GetTickCount();
    if (slidOut_) SetTimer(site_.FrameHandle(), kSlideInTimer, kSlideInCheckMs, nullptr);
    site_.Arrange();
}

void PaneDocks::ToggleAutoHide(UINT pane) {
    PaneGroup& group = layout_.GroupOf(pane);
    group.mode = group.mode == PaneMode::AutoHide ? PaneMode::Docked : PaneMode::AutoHide;
    slidOut_ = 0;
    site_.Arrange();
    site_.FocusDocument();
}

void PaneDocks::ToggleFloating(UINT pane) {
    const PaneGroup& group = layout_.GroupOf(pane);
    if (group.mode == PaneMode::Floating) {
        layout_.Dock(group.panes, group.side);
    } else {
        layout_.Float(group.panes, FloatingRectFor(pane));
    }
    Activate(pane);
}

void PaneDocks::Drag(UINT pane, bool wholeGroup) {
    const HWND frame = site_.FrameHandle();
    const std::vector<UINT> moved = wholeGroup ? layout_.GroupOf(pane).panes : std::vector{pane};
    const SIZE floatingSize = SizeOf(FloatingRectFor(pane));
    const POINT pressed = PressPosition() - OriginOf(ScreenRect(WindowOf(pane)));
    const POINT grip = {std::min(pressed.x, floatingSize.cx - kCaptionGrip), wholeGroup ? pressed.y : kCaptionGrip};

    std::optional<DropTargets> targets;
    PaneLayout proposal;
    DropOutline outline(frame);
    const bool dropped = TrackDrag(frame, [&](POINT pointer) {
        if (!targets) AddGroupsAsTargets(targets.emplace(frame, ToScreen(frame, area_)), moved);
        proposal = layout_;
        if (!targets->Follow(pointer, moved, proposal)) proposal.Float(moved, RectAt(pointer - grip, floatingSize));
        outline.Show(ScreenRectIn(proposal, pane));
    });
    targets.reset();
    outline.Hide();
    if (!dropped) return;
    layout_ = std::move(proposal);
    Activate(pane);
}

void PaneDocks::AddGroupsAsTargets(DropTargets& targets, const std::vector<UINT>& moved) const {
    for (const PaneGroup& group : layout_.groups) {
        std::vector<UINT> staying = layout_.OpenPanes(group);
        std::erase_if(staying, [&](UINT pane) { return std::ranges::count(moved, pane); });
        if (staying.empty() || !IsWindowVisible(WindowOf(staying[0]))) continue;
        targets.AddGroup(staying[0], ScreenRect(WindowOf(staying[0])));
    }
}

void PaneDocks::DragSplitter(UINT pane) {
    const Side side = layout_.GroupOf(pane).side;
    const RECT before = ScreenRect(WindowOf(pane));
    const int slack = Across(before, side) - DepthOf(PressPosition(), before, side);
    const auto resize = [&](int size) {
        layout_.GroupOf(pane).size = std::max(size, PaneLayout::kMinimumSize);
        site_.Arrange();
        RedrawWindow(site_.FrameHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    };
    if (!TrackDrag(WindowOf(pane), [&](POINT pointer) { resize(DepthOf(pointer, before, side) + slack); })) {
        resize(Across(before, side));
    }
}

void PaneDocks::AddMenuCommands() {
    const auto chosenIn = [this](PaneMode mode, std::optional<Side> side = std::nullopt) {
        return [=, this] {
            const PaneGroup& group = layout_.GroupOf(menuPane_);
            return CommandState::ChosenIf(group.mode == mode && group.side == side.value_or(group.side));
        };
    };
    for (const Side side : kSides) {
        const auto dock = [=, this] {
            layout_.Dock(layout_.GroupOf(menuPane_).panes, side);
            Activate(menuPane_);
        };
        commands_[ID_PANE_DOCK_LEFT + static_cast<UINT>(side)] = {dock, chosenIn(PaneMode::Docked, side)};
    }
    commands_[ID_PANE_FLOAT] = {[this] { ToggleFloating(menuPane_); }, chosenIn(PaneMode::Floating)};
    commands_[ID_PANE_AUTO_HIDE] = {[this] { ToggleAutoHide(menuPane_); }, chosenIn(PaneMode::AutoHide)};
    commands_[ID_PANE_HIDE] = {[this] { Close(menuPane_); }};
}

std::vector<Pane*> PaneDocks::OpenPanes(const PaneGroup& group) const {
    std::vector<Pane*> panes;
    for (const UINT id : layout_.OpenPanes(group)) {
        panes.push_back(*std::ranges::find(panes_, id, &Pane::Id));
    }
    return panes;
}

RECT PaneDocks::FloatingRectFor(UINT pane) const {
    const RECT& last = layout_.groups[layout_.IndexOf(pane)].floatingRect;
    return IsRectEmpty(&last) ? Centred(ToScreen(site_.FrameHandle(), area_), kFirstFloatingSize) : last;
}

RECT PaneDocks::ScreenRectIn(const PaneLayout& layout, UINT pane) const {
    const size_t index = layout.IndexOf(pane);
    if (layout.groups[index].mode == PaneMode::Floating) return layout.groups[index].floatingRect;
    return ToScreen(site_.FrameHandle(), layout.Arrange(area_, AutoHideStrip::Thickness()).groups[index]);
}

void PaneDocks::PlaceGroup(size_t index, const RECT& rect) {
    const Slot& slot = slots_[index];
    const HWND window = slot.window->hwnd();
    const PaneGroup group = index < layout_.groups.size() ? layout_.groups[index] : PaneGroup();
    const std::vector<Pane*> panes = OpenPanes(group);
    if (group.mode == PaneMode::Floating && !panes.empty()) {
        slot.floatingFrame->Show(window, group.floatingRect);
        return slot.window->Present(group, panes);
    }
    slot.floatingFrame->Hide();
    Reparent(window, site_.FrameHandle());
    const bool overDocuments = group.mode == PaneMode::AutoHide && std::ranges::count(group.panes, slidOut_);
    if (!panes.empty()) MoveTo(window, rect);
    slot.window->Present(group, panes);
    if (overDocuments) SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetShown(window, !panes.empty() && (group.mode == PaneMode::Docked || overDocuments));
}

void PaneDocks::PlaceStrips(const PaneArrangement& arrangement) {
    for (const auto& [side, strip] : strips_) {
        std::vector<Pane*> panes;
        for (const PaneGroup& group : layout_.groups) {
            if (group.mode == PaneMode::AutoHide && group.side == side) {
                std::ranges::copy(OpenPanes(group), std::back_inserter(panes));
            }
        }
        if (!panes.empty()) MoveTo(strip->hwnd(), arrangement.autoHideStrips.at(side));
        SetShown(strip->hwnd(), !panes.empty());
        strip->Present(std::move(panes));
    }
}

void PaneDocks::SlideInWhenLeft() {
    if (slidOut_) {
        const HWND window = WindowOf(slidOut_);
        const HWND underPointer = WindowFromPoint(CursorPosition());
        const bool inUse = IsWithin(window, GetFocus()) || IsWithin(window, underPointer) ||
                           underPointer == strips_[layout_.GroupOf(slidOut_).side]->hwnd();
        if (inUse) lastInUse_ = GetTickCount();
        if (GetTickCount() - lastInUse_ < kSlideInDelayMs) return;
        slidOut_ = 0;
        site_.Arrange();
    }
    KillTimer(site_.FrameHandle(), kSlideInTimer);
}
