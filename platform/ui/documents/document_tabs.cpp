// The tabs and splitters of the document area: their picture, and what the mouse does with them.
#include "platform/ui/documents/document_area.h"
#include "platform/ui/drag.h"
#include "platform/ui/look.h"
#include "platform/ui/popup_menus.h"
#include "platform/ui/resource.h"

std::vector<TabStrip> DocumentArea::Strips() const {
    std::vector<TabStrip> strips;
    if (!tabbed_) return strips;
    for (const RECT& rect : tabs_.Arrange(ClientRect(hwnd()))) {
        const TabGroups::Group& group = tabs_.Groups()[strips.size()];
        std::vector<TabStrip::Tab> tabs;
        for (const HWND tab : group.tabs) {
            tabs.push_back({DocumentOf(tab).Name(), tabImage_});
        }
        strips.emplace_back(TabStrip::Kind::Documents, StripOf(rect, Side::Top, TabStrip::Thickness()), std::move(tabs),
                            std::ranges::find(group.tabs, group.front) - group.tabs.begin());
    }
    return strips;
}

std::optional<DocumentArea::TabHit> DocumentArea::TabAt(POINT point) const {
    const std::vector<TabStrip> strips = Strips();
    for (size_t group = 0; group < strips.size(); ++group) {
        if (const auto tab = strips[group].HitTest(point)) return TabHit{group, *tab};
    }
    return std::nullopt;
}

DocumentWindow& DocumentArea::DocumentOf(const TabHit& hit) const {
    return DocumentOf(tabs_.Groups()[hit.group].tabs[hit.tab.index]);
}

std::optional<size_t> DocumentArea::SplitterAt(POINT point) const {
    const std::vector<RECT> rects = tabs_.Arrange(ClientRect(hwnd()));
    for (size_t group = 0; tabbed_ && group + 1 < rects.size(); ++group) {
        const int beyond = -DepthOf(point, rects[group], Opposite(tabs_.Start()));
        if (beyond > 0 && beyond <= TabGroups::kSplitterWidth) return group;
    }
    return std::nullopt;
}

void DocumentArea::Paint(HDC dc) {
    const std::vector<TabStrip> strips = Strips();
    Fill(dc, ClientRect(hwnd()), strips.empty() ? Colours().workspace : Colours().dock);
    for (size_t group = 0; group < strips.size(); ++group) {
        const bool active = active_ && tabs_.GroupOf(active_->hwnd()) == group;
        strips[group].Paint(dc, hot_ && hot_->group == group ? std::optional(hot_->tab) : std::nullopt, active);
    }
}

LRESULT DocumentArea::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            PlaceDocuments();
            break;
        case WM_SETCURSOR:
            if (!SplitterAt(FromScreen(hwnd(), CursorPosition()))) break;
            SetCursor(LoadCursorW(nullptr, IsVertical(tabs_.Start()) ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        case WM_MOUSEMOVE:
            SetHot(TabAt(PointOf(lParam)));
            return 0;
        case WM_MOUSELEAVE:
            pressedClose_.reset();
            SetHot(std::nullopt);
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            OnPress(PointOf(lParam));
            return 0;
        case WM_LBUTTONUP:
        case WM_MBUTTONUP: {
            const std::optional<TabHit> hit = TabAt(PointOf(lParam));
            if (hit && (hit == std::exchange(pressedClose_, {}) || message == WM_MBUTTONUP)) Close(DocumentOf(*hit));
            return 0;
        }
        case WM_CONTEXTMENU:
            if (const auto hit = TabAt(FromScreen(hwnd(), PointOf(lParam)))) {
                Activate(DocumentOf(*hit));
                ShowTabMenu(PointOf(lParam), false);
            }
            return 0;
    }
    return PaintedWindow::OnMessage(message, wParam, lParam);
}

void DocumentArea::SetHot(std::optional<TabHit> hit) {
    if (std::exchange(hot_, hit) == hit) return;
    if (hit) AskForMouseLeave();
    for (const TabStrip& strip : Strips()) {
        InvalidateRect(hwnd(), &strip.Bounds(), FALSE);
    }
}

void DocumentArea::OnPress(POINT point) {
    if (const auto splitter = SplitterAt(point)) {
        TrackDrag(hwnd(), [&](POINT pointer) {
            tabs_.MoveSplitter(*splitter, FromScreen(hwnd(), pointer), ClientRect(hwnd()));
            PlaceDocuments();
        });
    } else if (const auto hit = TabAt(point); hit && hit->tab.onClose) {
        pressedClose_ = hit;
    } else if (hit) {
        DocumentWindow& document = DocumentOf(*hit);
        Activate(document);
        DragTab(document.hwnd());
    }
}

// Dropped on a tab it takes that one's place, on another group it joins it, and on its own document it asks.
void DocumentArea::DragTab(HWND tab) {
    POINT end{};
    std::optional<size_t> group;
    DropOutline outline(site_.FrameHandle());
    const bool dropped = TrackDrag(hwnd(), [&](POINT pointer) {
        end = FromScreen(hwnd(), pointer);
        const std::vector<RECT> rects = tabs_.Arrange(ClientRect(hwnd()));
        const auto under = std::ranges::find_if(rects, [&](const RECT& rect) { return Contains(rect, end); });
        group = under == rects.end() ? std::nullopt : std::optional<size_t>(under - rects.begin());
        const std::optional<TabHit> hit = TabAt(end);
        outline.Show(ToScreen(hwnd(), hit ? Strips()[hit->group].RectOf(hit->tab.index) : group ? *under : RECT{}));
    });
    outline.Hide();
    if (!dropped || !group || !active_ || active_->hwnd() != tab || !tabbed_) return;

    const std::optional<TabHit> hit = TabAt(end);
    if (*group == tabs_.GroupOf(tab) && !Contains(Strips()[*group].Bounds(), end)) {
        return ShowTabMenu(ToScreen(hwnd(), end), true);
    }
    tabs_.MoveTo(tab, *group, hit ? hit->tab.index : SIZE_MAX);
    hot_.reset();
    PlaceDocuments();
}

void DocumentArea::ShowTabMenu(POINT onScreen, bool afterDrop) {
    Menu menu = ReadPopupMenu(afterDrop ? IDR_TAB_DROP_MENU : IDR_TAB_MENU);
    std::erase_if(menu, [&](const MenuEntry& entry) {
        const bool isMove = entry.command >= ID_TAB_NEW_VERTICAL_GROUP && entry.command <= ID_TAB_TO_NEXT_GROUP;
        return isMove && !site_.StateOf(entry.command).enabled;
    });
    // Without a move, the separator has nothing to set apart, and a drop has nothing to offer.
    if (menu.back().IsSeparator()) menu.pop_back();
    if (!menu.front().IsSeparator()) site_.Menus().Show(menu, onScreen);
}

void DocumentArea::ShowMenuOfActive() {
    if (!active_) return;
    if (tabbed_) return ShowTabMenu(OriginOf(ScreenRect(active_->hwnd())), false);
    SendMessageW(active_->hwnd(), WM_SYSCOMMAND, SC_KEYMENU, L'-');
}
