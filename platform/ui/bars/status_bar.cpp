#include "platform/ui/bars/status_bar.h"

#include "platform/ui/look.h"
#include "platform/ui/resource.h"

namespace {

struct Indicator {
    int key;
    UINT text;
};

constexpr Indicator kIndicators[] = {
    {VK_CAPITAL, ID_INDICATOR_CAPS}, {VK_NUMLOCK, ID_INDICATOR_NUM}, {VK_SCROLL, ID_INDICATOR_SCRL}};

}  // namespace

StatusBar::StatusBar(HWND frame)
    : Window({.className = STATUSCLASSNAMEW,
              .style = WS_CHILD | WS_CLIPSIBLINGS | SBARS_SIZEGRIP,
              .parent = frame,
              .id = ID_STATUS_BAR}) {
    const int edges[] = {0, 0, 0, -1};
    SendMessageW(hwnd(), SB_SETPARTS, std::size(edges), reinterpret_cast<LPARAM>(edges));
    ShowPrompt({});
    Listen();
}

void StatusBar::Arrange(RECT& area, bool shown) const {
    SetShown(hwnd(), shown);
    if (!shown) return;
    SendMessageW(hwnd(), WM_SIZE, 0, 0);  // it places itself
    TakeStrip(area, Side::Bottom, Height(ScreenRect(hwnd())));

    const int indicator = LabelWidth(LoadText(ID_INDICATOR_SCRL)) + 16;
    const int end = Width(area) - GetSystemMetrics(SM_CXVSCROLL);
    const int edges[] = {std::max(0, end - 3 * indicator), end - 2 * indicator, end - indicator, -1};
    SendMessageW(hwnd(), SB_SETPARTS, std::size(edges), reinterpret_cast<LPARAM>(edges));
}

void StatusBar::ShowPrompt(const std::wstring& prompt) {
    SetPart(0, prompt.empty() ? LoadText(IDS_READY) : prompt);
}

void StatusBar::RefreshIndicators() {
    size_t part = 1;
    for (const Indicator& indicator : kIndicators) {
        SetPart(part++, GetKeyState(indicator.key) & 1 ? LoadText(indicator.text) : L"");
    }
}

void StatusBar::SetPart(size_t part, const std::wstring& text) {
    if (std::exchange(texts_[part], text) == text) return;
    SendMessageW(hwnd(), SB_SETTEXTW, part, reinterpret_cast<LPARAM>(text.c_str()));
}
