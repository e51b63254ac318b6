#include "platform/ui/bars/toolbar_box.h"

#include "platform/ui/look.h"

namespace {

constexpr int kListHeight = 240;

HWND MakeBox(const CommandBox& model, HWND toolbar, UINT command) {
    const bool combo = !model.choices.empty();
    const HWND box = MakeWindow({
        .className = combo ? WC_COMBOBOXW : WC_EDITW,
        .style = DWORD(WS_CHILD | WS_TABSTOP | (combo ? CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL : ES_AUTOHSCROLL)),
        .exStyle = DWORD(combo ? 0 : WS_EX_CLIENTEDGE),
        .rect = {0, 0, model.width, combo ? kListHeight : CurrentLook().lineHeight + 8},
        .parent = toolbar,
        .id = command,
    });
    SetWindowFont(box, CurrentLook().font.get(), FALSE);
    for (const std::wstring& choice : model.choices) {
        ComboBox_AddString(box, choice.c_str());
    }
    return box;
}

}  // namespace

ToolbarBox::ToolbarBox(FrameSite& site, HWND toolbar, UINT command)
    : site_(site),
      command_(command),
      model_(*site.Catalog().BoxOf(command)),
      box_(MakeBox(model_, toolbar, command)),
      field_(*this, IsCombo() ? GetWindow(box_, GW_CHILD) : box_) {}

void ToolbarBox::PlaceIn(const RECT& cell) {
    const RECT rect = Centred(cell, SizeOf(ScreenRect(box_)));
    SetWindowPos(box_, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetShown(box_, !IsRectEmpty(&cell));
}

void ToolbarBox::Refresh() {
    const bool enabled = site_.StateOf(command_).enabled;
    if (!enabled && GetFocus() == field_.hwnd()) site_.FocusDocument();
    if (enabled != static_cast<bool>(IsWindowEnabled(box_))) EnableWindow(box_, enabled);

    const bool focused = GetFocus() == field_.hwnd();
    if ((focused && Edit_GetModify(field_.hwnd())) || IsDroppedDown()) return;
    if (WindowText(box_) != model_.text) {
        SetWindowTextW(box_, model_.text.c_str());
        if (focused) Edit_SetSel(field_.hwnd(), 0, -1);
    }
    // A combo box would go on showing its selection without the focus.
    if (!focused && Edit_GetSel(field_.hwnd())) Edit_SetSel(field_.hwnd(), 0, 0);
}

void ToolbarBox::OnNotification(UINT code) {
    if (!IsCombo()) return;
    const size_t chosen = ComboBox_GetCurSel(box_);
    if (code == CBN_SELCHANGE && chosen < model_.choices.size()) Confirm(model_.choices[chosen]);
    if (code == CBN_CLOSEUP && GetFocus() == field_.hwnd()) PostMessageW(field_.hwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
}

bool ToolbarBox::OnKey(WPARAM key) {
    if (IsDroppedDown() || (key != VK_RETURN && key != VK_ESCAPE && key != VK_TAB)) return false;
    if (key == VK_RETURN) Confirm(WindowText(box_));
    site_.FocusDocument();
    return true;
}

void ToolbarBox::Confirm(std::wstring text) {
    model_.entered = std::move(text);
    site_.PostCommand(command_);
}

LRESULT ToolbarBox::Field::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            if (box_.OnKey(wParam)) return 0;
            break;
        case WM_SETFOCUS:
            Edit_SetSel(hwnd(), 0, -1);
            Edit_SetModify(hwnd(), FALSE);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The first click selects all, ready to be typed over.
            if (GetFocus() == hwnd()) break;
            SetFocus(hwnd());
            return 0;
    }
    return Window::OnMessage(message, wParam, lParam);
}
