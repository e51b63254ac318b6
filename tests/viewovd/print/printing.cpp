#include "tests/viewovd/print/printing.h"

#include "viewovd/dialogs/resource.h"

std::wstring ItemText(HWND dialog, int item) {
    return TextOf(GetDlgItem(dialog, item));
}

void Choose(HWND dialog, int list, int index) {
    SendDlgItemMessageW(dialog, list, CB_SETCURSEL, index, 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(list, CBN_SELCHANGE), 0);
}

void Enter(HWND dialog, const PrintChoices& choices) {
    const int range = choices.from ? IDC_PAGE_RANGE : choices.currentPage ? IDC_CURRENT_PAGE : IDC_ALL_PAGES;
    SendDlgItemMessageW(dialog, range, BM_CLICK, 0, 0);
    Choose(dialog, IDC_ROTATION, choices.rotate);
    Choose(dialog, IDC_ALIGN, choices.align);
    const std::pair<int, const wchar_t*> fields[] = {{IDC_FROM, choices.from},
                                                     {IDC_TO, choices.to},
                                                     {IDC_COPIES, choices.copies},
                                                     {IDC_HORZ_OFFSET, choices.hOffset},
                                                     {IDC_VERT_OFFSET, choices.vOffset}};
    for (const auto& [item, text] : fields) {
        if (text) SetDlgItemTextW(dialog, item, text);
    }
}

PrintOutcome Print(const OpenedDocument& doc, const PrintChoices& choices, int currentPage,
                   const std::function<void()>& beforeOk) {
    const auto confirm = [&](HWND dialog) {
        Enter(dialog, choices);
        beforeOk();
        Press(dialog, IDOK);
    };
    // A short job can end before its progress dialog is seen.
    const auto watch = [](HWND dialog) {
        if (!GetDlgItem(dialog, IDC_COUNTER)) EndDialog(dialog, IDOK);
    };
    const DialogScript script({confirm, watch, watch});
    const int result = Engine().ViewPrint(doc.handle(), nullptr, currentPage);
    return {result, script.Shown().back().message};
}
