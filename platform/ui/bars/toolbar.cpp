#include "platform/ui/bars/toolbar.h"

#include "platform/ui/popup_menus.h"
#include "platform/ui/resource.h"
#include "platform/win/text.h"

namespace {

constexpr int kButtonSize = 26;
constexpr int kSeparatorWidth = 7;
constexpr int kBoxMargin = 2;
constexpr int kTextMargin = 7;
constexpr int kEndButtonLength = 13;

}  // namespace

Toolbar::Toolbar(FrameSite& site, BarHolder& holder, UINT id)
    : Bar(site, holder, id,
          {.itemHeight = std::max(kButtonSize, CurrentLook().lineHeight + 10),
           .padding = 2,
           .endLength = kEndButtonLength,
           .controlStyle = TBSTYLE_TOOLTIPS}) {
    SetItems({});
    Listen();
}

void Toolbar::SetButtons(const std::vector<BarButton>& buttons) {
    if (buttons == buttons_) return;
    std::exchange(boxes_, {}).clear();  // a box that goes still sends notifications
    buttons_ = buttons;
    std::vector<Item> items;
    for (const BarButton& button : buttons_) {
        if (site_.Catalog().BoxOf(button.command)) {
            boxes_.emplace(items.size(), std::make_unique<ToolbarBox>(site_, ControlHandle(), button.command));
        }
        items.push_back(ItemFor(button));
    }
    SetItems(std::move(items));
}

void Toolbar::Refresh() {
    for (size_t index = 0; index < buttons_.size(); ++index) {
        if (boxes_.contains(index)) {
            boxes_[index]->Refresh();
        } else if (buttons_[index].command != kSeparator) {
            const CommandState state = site_.StateOf(buttons_[index].command);
            SetItemState(index, TBSTATE_ENABLED, state.enabled);
            SetItemState(index, TBSTATE_CHECKED, state.mark != CommandState::Mark::None);
        }
    }
}

std::vector<HWND> Toolbar::Boxes() const {
    std::vector<HWND> boxes;
    for (const auto& [index, box] : boxes_) {
        if (IsWindowVisible(box->hwnd()) && IsWindowEnabled(box->hwnd())) boxes.push_back(box->hwnd());
    }
    return boxes;
}

Bar::Item Toolbar::ItemFor(const BarButton& button) const {
    CommandCatalog& catalog = site_.Catalog();
    if (button.command == kSeparator) return {.width = kSeparatorWidth};
    if (const CommandBox* box = catalog.BoxOf(button.command)) return {.width = box->width + 2 * kBoxMargin};
    const std::wstring label = catalog.Label(button.command);
    return {button.command, label, ImageOf(button) ? kButtonSize : LabelWidth(label) + 2 * kTextMargin};
}

Image Toolbar::ImageOf(const BarButton& button) const {
    const Image chosen{&site_.Catalog().UserImages(), button.userImage};
    return chosen ? chosen : site_.Catalog().ImageOf(button.command);
}

void Toolbar::PaintBackground(HDC dc, const RECT& bar) const {
    const Palette& colours = Colours();
    Fill(dc, bar, colours.bar, IsUpright());
    Fill(dc, StripOf(bar, IsUpright() ? Side::Right : Side::Bottom, 1), colours.border);
    for (const Side end : {Side::Left, Side::Right}) {
        for (const Side edge : {Side::Top, Side::Bottom}) {
            Fill(dc, StripOf(StripOf(bar, end, 2), edge, 1), colours.dock);
            Fill(dc, StripOf(StripOf(bar, end, 1), edge, 2), colours.dock);
        }
    }
}

void Toolbar::PaintItem(HDC dc, size_t index, const RECT& rect, Highlight highlight, bool enabled) const {
    if (boxes_.contains(index)) return;
    const BarButton& button = buttons_[index];
    if (button.command == kSeparator) {
        RECT line = Centred(rect, {1, kButtonSize - 8});
        Fill(dc, line, Colours().border);
        OffsetRect(&line, 1, 1);
        return Fill(dc, line, Colours().light);
    }
    const COLORREF ink = DrawHighlight(dc, rect, highlight);
    if (const Image image = ImageOf(button)) return image.Draw(dc, Inflated(rect, -2, -2), enabled);
    DrawLabel(dc, rect, site_.Catalog().Label(button.command), enabled ? ink : Colours().greyText,
              DT_CENTER | DT_NOPREFIX);
}

void Toolbar::Paint(HDC dc) {
    Bar::Paint(dc);
    const RECT end = Inflated(EndRect(), -1, -1);
    const COLORREF ink = DrawHighlight(dc, end, endHot_ ? Highlight::Hot : Highlight::None);
    DrawGlyph(dc, StripOf(end, Side::Bottom, kEndButtonLength), Glyph::Menu, ink);
}

void Toolbar::OnItemsPlaced() {
    for (const auto& [index, box] : boxes_) {
        box->PlaceIn(ItemRect(index));
    }
}

bool Toolbar::OnControlMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_COMMAND) return false;
    for (const auto& [index, box] : boxes_) {
        if (box->hwnd() == reinterpret_cast<HWND>(lParam)) box->OnNotification(HIWORD(wParam));
    }
    return true;
}

LRESULT Toolbar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            site_.PostCommand(LOWORD(wParam));
            return 0;
        case WM_NOTIFY:
            OnNotify(*reinterpret_cast<NMHDR*>(lParam));
            return 0;
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE:
            SetEndHot(message == WM_MOUSEMOVE && Contains(EndRect(), PointOf(lParam)));
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            if (!Contains(EndRect(), PointOf(lParam))) break;
            site_.Menus().ShowBeside({{ID_VIEW_CUSTOMIZE, LoadText(IDS_CUSTOMIZE)}}, ToScreen(hwnd(), EndRect()));
            return 0;
    }
    return Bar::OnMessage(message, wParam, lParam);
}

void Toolbar::OnNotify(NMHDR& header) {
    if (header.code == TBN_GETINFOTIPW) {
        const auto& request = reinterpret_cast<NMTBGETINFOTIPW&>(header);
        WcsCopy({request.pszText, static_cast<size_t>(request.cchTextMax)}, site_.Catalog().Tip(request.iItem));
    } else if (header.code == TBN_HOTITEMCHANGE) {
        const auto& change = reinterpret_cast<NMTBHOTITEM&>(header);
        site_.ShowPrompt(change.dwFlags & HICF_LEAVING ? 0 : change.idNew);
    }
}

void Toolbar::SetEndHot(bool hot) {
    if (std::exchange(endHot_, hot) == hot) return;
    if (hot) AskForMouseLeave();
    site_.ShowPrompt(hot ? ID_VIEW_CUSTOMIZE : 0);
    Invalidate();
}
