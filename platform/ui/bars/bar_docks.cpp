#include "platform/ui/bars/bar_docks.h"

#include "platform/ui/drag.h"
#include "platform/ui/resource.h"

BarDocks::BarDocks(FrameSite& site)
    : site_(site), layout_{{ID_MENU_BAR, LoadText(IDS_MENU_BAR)}}, menuBar_(site, *this) {}

BarState* BarDocks::Find(UINT id) {
    const auto found = std::ranges::find(layout_, id, &BarState::id);
    return found == layout_.end() ? nullptr : &*found;
}

RECT BarDocks::Arrange(const RECT& area) {
    area_ = area;
    MatchToolbarsToLayout();
    const BarArrangement arrangement = ArrangeBars(layout_, area, Measurer());
    for (const BarState& state : layout_) {
        Place(state, arrangement);
    }
    return arrangement.rest;
}

void BarDocks::Refresh() {
    for (const auto& [id, toolbar] : toolbars_) {
        toolbar->Refresh();
    }
}

std::vector<HWND> BarDocks::Boxes() const {
    std::vector<HWND> boxes;
    for (const auto& [id, toolbar] : toolbars_) {
        std::ranges::copy(toolbar->Boxes(), std::back_inserter(boxes));
    }
    return boxes;
}

void BarDocks::DragBar(Bar& bar) {
    const UINT id = bar.Id();
    const HWND frame = site_.FrameHandle();
    const BarPlace from = Find(id)->place;
    POINT grip = PressPosition() - (from.floating ? from.floatingAt : OriginOf(ScreenRect(bar.hwnd())));
    if (!from.floating && IsVertical(from.side)) std::swap(grip.x, grip.y);

    BarLayout proposal;
    DropOutline outline(frame);
    const bool dropped = TrackDrag(frame, [&](POINT pointer) {
        proposal = layout_;
        if (!IsKeyDown(VK_CONTROL) && DockBarAt(proposal, id, FromScreen(frame, pointer), grip.x, area_, Measurer())) {
            return outline.Show(ToScreen(frame, ArrangeBars(proposal, area_, Measurer()).docked.at(id)));
        }
        BarState& state = *std::ranges::find(proposal, id, &BarState::id);
        state.place.floating = true;
        state.place.floatingAt = pointer - grip;
        outline.Show(FloatingRect(state));
    });
    outline.Hide();
    if (!dropped) return;
    layout_ = std::move(proposal);
    site_.Arrange();
}

void BarDocks::ToggleFloating(Bar& bar) {
    BarPlace& place = Find(bar.Id())->place;
    place.floating = !place.floating;
    if (place.floating && !place.floatingAt.x && !place.floatingAt.y) {
        place.floatingAt = OriginOf(ToScreen(site_.FrameHandle(), Centred(area_, bar.Measure(false))));
    }
    site_.Arrange();
}

void BarDocks::MatchToolbarsToLayout() {
    std::erase_if(toolbars_, [&](const auto& toolbar) { return !Find(toolbar.first); });
    std::erase_if(floatingFrames_, [&](const auto& frame) { return !Find(frame.first); });
    for (const BarState& state : layout_) {
        if (state.id == ID_MENU_BAR) continue;
        if (!toolbars_.contains(state.id)) toolbars_.emplace(state.id, new Toolbar(site_, *this, state.id));
        toolbars_[state.id]->SetButtons(state.buttons);
    }
}

Bar& BarDocks::BarOf(UINT id) {
    return id == ID_MENU_BAR ? static_cast<Bar&>(menuBar_) : *toolbars_.at(id);
}

BarMeasure BarDocks::Measurer() {
    return [this](UINT id, bool vertical) { return BarOf(id).Measure(vertical); };
}

FloatingFrame& BarDocks::FloatingFrameOf(UINT id) {
    if (!floatingFrames_.contains(id)) {
        FloatingFrame::Handlers handlers{
            .close = [=, this] { site_.PostCommand(id); },
            .moved = [=, this](const RECT& rect) { Find(id)->place.floatingAt = OriginOf(rect); },
            .captionPressed = [=, this] { DragBar(BarOf(id)); },
            .captionDoubleClicked = [=, this] { ToggleFloating(BarOf(id)); },
        };
        const DWORD style = WS_CAPTION | (id == ID_MENU_BAR ? 0 : WS_SYSMENU);
        floatingFrames_.emplace(id, new FloatingFrame(site_.FrameHandle(), style, std::move(handlers)));
    }
    return *floatingFrames_[id];
}

RECT BarDocks::FloatingRect(const BarState& state) {
    constexpr LONG kRoomForTitle = 110;
    const SIZE size = BarOf(state.id).Measure(false);
    return RectAt(state.place.floatingAt,
                  FloatingFrameOf(state.id).OuterSize({std::max(size.cx, kRoomForTitle), size.cy}));
}

void BarDocks::Place(const BarState& state, const BarArrangement& arrangement) {
    Bar& bar = BarOf(state.id);
    const bool floating = state.place.floating;
    bar.Orient(!floating && IsVertical(state.place.side));
    SetWindowTextW(bar.hwnd(), state.title.c_str());
    if (state.visible && floating) {
        FloatingFrame& frame = FloatingFrameOf(state.id);
        if (WindowText(frame.hwnd()) != state.title) SetWindowTextW(frame.hwnd(), state.title.c_str());
        return frame.Show(bar.hwnd(), FloatingRect(state));
    }
    if (floatingFrames_.contains(state.id)) floatingFrames_[state.id]->Hide();
    Reparent(bar.hwnd(), site_.FrameHandle());
    if (state.visible) MoveTo(bar.hwnd(), arrangement.docked.at(state.id));
    SetShown(bar.hwnd(), state.visible);
}
