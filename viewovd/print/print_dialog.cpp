#include "viewovd/print/print_dialog.h"

#include <algorithm>
#include <cwchar>

#include "platform/win/handle.h"
#include "viewovd/dialogs/resource.h"
#include "viewovd/print/installed_printers.h"

namespace {

constexpr Phrase kRotations[] = {{L"No rotate", L"不自动旋转（自动拆页）"}, {L"Auto rotate", L"自动旋转"}};
// In the order of their values.
constexpr Phrase kAlignments[] = {
    {L"User define", L"用户定义"}, {L"Horz Center", L"水平居中"}, {L"Vert Center", L"垂直居中"}, {L"Center", L"居中"}};

constexpr Phrase kStatusPrefix{L"Status: ", L"状态： "};
constexpr Phrase kTypePrefix{L"Type: ", L"类型： "};
constexpr Phrase kNoPrinter{L"No printer is installed", L"没有安装打印机"};
constexpr Phrase kUnknownStatus{L"Unknown", L"未知状态"};
constexpr std::pair<DWORD, Phrase> kStatuses[] = {
    {0, {L"Ready", L"就绪"}},
    {PRINTER_STATUS_ERROR, {L"Fatal error", L"打印机错误"}},
    {PRINTER_STATUS_PAPER_JAM, {L"paper jam", L"paper jam"}},
    {PRINTER_STATUS_MANUAL_FEED, {L"manual feed", L"manual feed"}},
    {PRINTER_STATUS_OFFLINE, {L"Not connectted", L"打印机没有连接"}},
    {PRINTER_STATUS_IO_ACTIVE, {L"IO active", L"IO active"}},
    {PRINTER_STATUS_BUSY, {L"Busy", L"打印机忙"}},
    {PRINTER_STATUS_PRINTING, {L"Printing", L"正打印"}},
    {PRINTER_STATUS_OUTPUT_BIN_FULL, {L"Paper roll is full", L"输出纸张已满"}},
    {PRINTER_STATUS_NOT_AVAILABLE, {L"Cant use", L"打印机不能使用"}},
    {PRINTER_STATUS_WAITING, {L"Waiting", L"等待"}},
    {PRINTER_STATUS_INITIALIZING, {L"Initializing", L"正在初始化"}},
    {PRINTER_STATUS_NO_TONER, {L"no toner", L"no toner"}},
    {PRINTER_STATUS_OUT_OF_MEMORY, {L"No memory", L"打印机内存不足"}},
    {PRINTER_STATUS_DOOR_OPEN, {L"door open", L"door open"}},
};

constexpr Phrase kComplaintCaption{L"setting", L"打印设置"};

struct Complaint {
    Phrase text;
    int itemId;  // where the user can mend it
};

const Phrase& StatusPhrase(DWORD status) {
    const auto known = std::ranges::find(kStatuses, status, &std::pair<DWORD, Phrase>::first);
    return known == std::end(kStatuses) ? kUnknownStatus : known->second;
}

std::optional<Complaint> ComplaintAbout(const PrintSettings& settings) {
    constexpr Phrase kInvalidOffset{L"Invalid Page Offset", L"非法的打印偏移！"};
    if (settings.copies < 1) return Complaint{{L"Invalid copies", L"打印份数不能小于1！"}, IDC_COPIES};
    if (settings.firstPage > 0 && settings.pageSpan < 1) return Complaint{kInvalidPages, IDC_TO};
    if (!(settings.align & kCentreAcross) && settings.hOffset < 0) return Complaint{kInvalidOffset, IDC_HORZ_OFFSET};
    if (!(settings.align & kCentreDown) && settings.vOffset < 0) return Complaint{kInvalidOffset, IDC_VERT_OFFSET};
    return std::nullopt;
}

}  // namespace

INT_PTR CKXPDlgPrn::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) Start();
    if (message == WM_COMMAND) {
        if (LOWORD(wParam) == IDOK && !Accept()) return TRUE;
        switch (wParam) {
            case MAKEWPARAM(IDC_PRINTERS, CBN_SELCHANGE):
                ShowPrinter();
                break;
            case MAKEWPARAM(IDC_PRINTER_PROPERTIES, BN_CLICKED):
                ShowPrinterProperties();
                break;
            case MAKEWPARAM(IDC_ALL_PAGES, BN_CLICKED):
            case MAKEWPARAM(IDC_CURRENT_PAGE, BN_CLICKED):
            case MAKEWPARAM(IDC_PAGE_RANGE, BN_CLICKED):
            case MAKEWPARAM(IDC_ALIGN, CBN_SELCHANGE):
                EnableFields();
                break;
        }
    }
    return CKXWDlg::DialogProc(message, wParam, lParam);
}

// The dialog always starts from the default settings.
void CKXPDlgPrn::Start() {
    ListPrinters();
    ShowPrinter();
    CheckRadioButton(hwnd(), IDC_ALL_PAGES, IDC_PAGE_RANGE, IDC_ALL_PAGES);
    for (const int itemId : {IDC_FROM, IDC_TO, IDC_COPIES}) {
        SetItemText(L"1", itemId);
    }
    for (const int itemId : {IDC_HORZ_OFFSET, IDC_VERT_OFFSET}) {
        SetItemText(L"0.00", itemId);
    }
    FillList(IDC_ROTATION, kRotations, settings_.rotation != 0);
    FillList(IDC_ALIGN, kAlignments, settings_.align);
    EnableFields();
}

void CKXPDlgPrn::ListPrinters() {
    printers_ = LocalPrinters();
    for (const std::wstring& name : printers_) {
        SendToItem(IDC_PRINTERS, CB_ADDSTRING, 0, name.c_str());
    }
    // The default printer's name can be the beginning of another's, and the printer need not be a local one.
    const std::wstring preferred = DefaultPrinter();
    LRESULT index = SendToItem(IDC_PRINTERS, CB_FINDSTRINGEXACT, -1, preferred.c_str());
    if (index == CB_ERR) index = SendToItem(IDC_PRINTERS, CB_FINDSTRING, -1, preferred.c_str());
    SendToItem(IDC_PRINTERS, CB_SETCURSEL, index == CB_ERR ? 0 : index);
    for (const int itemId : {IDC_PRINTERS, IDC_PRINTER_PROPERTIES, IDOK}) {
        EnableItem(itemId, !printers_.empty());
    }
}

void CKXPDlgPrn::FillList(int itemId, std::span<const Phrase> choices, int selected) const {
    for (const Phrase& choice : choices) {
        SendToItem(itemId, CB_ADDSTRING, 0, choice.Text());
    }
    SendToItem(itemId, CB_SETCURSEL, selected);
}

const std::wstring* CKXPDlgPrn::SelectedPrinter() const {
    const size_t index = Selection(IDC_PRINTERS);
    return index < printers_.size() ? &printers_[index] : nullptr;
}

void CKXPDlgPrn::ShowPrinter() const {
    const std::wstring* name = SelectedPrinter();
    const auto details = name ? DetailsOfPrinter(*name) : std::nullopt;
    const Phrase& status = details ? StatusPhrase(details->status) : name ? kUnknownStatus : kNoPrinter;
    SetItemText(std::wstring(kStatusPrefix.Text()) + status.Text(), IDC_STATUS);
    SetItemText(kTypePrefix.Text() + (details ? details->driver : L""), IDC_TYPE);
}

void CKXPDlgPrn::ShowPrinterProperties() const {
    const std::wstring* name = SelectedPrinter();
    if (const UniquePrinter printer = name ? OpenPrinterNamed(name->c_str()) : nullptr) {
        AdvancedDocumentPropertiesW(hwnd(), printer.get(), const_cast<wchar_t*>(name->c_str()), nullptr, nullptr);
    }
}

void CKXPDlgPrn::EnableFields() const {
    EnableItem(IDC_FROM, IsChecked(IDC_PAGE_RANGE));
    EnableItem(IDC_TO, IsChecked(IDC_PAGE_RANGE));
    EnableItem(IDC_HORZ_OFFSET, !(Selection(IDC_ALIGN) & kCentreAcross));
    EnableItem(IDC_VERT_OFFSET, !(Selection(IDC_ALIGN) & kCentreDown));
}

PrintSettings CKXPDlgPrn::ReadFields() const {
    const auto number = [this](int itemId) { return std::max<int>(GetDlgItemInt(hwnd(), itemId, nullptr, true), 0); };
    const auto centimetres = [this](int itemId) { return std::wcstof(GetItemText(itemId).c_str(), nullptr); };
    PrintSettings settings{.printerName = *SelectedPrinter(),
                           .firstPage = IsChecked(IDC_CURRENT_PAGE) ? kCurrentPage : kAllPages,
                           .copies = number(IDC_COPIES),
                           .rotation = Selection(IDC_ROTATION) == 0 ? 0 : kQuarterTurn,
                           .align = Selection(IDC_ALIGN),
                           .hOffset = centimetres(IDC_HORZ_OFFSET),
                           .vOffset = centimetres(IDC_VERT_OFFSET)};
    if (IsChecked(IDC_PAGE_RANGE) && number(IDC_FROM) > 0) {
        settings.firstPage = number(IDC_FROM);
        settings.pageSpan = number(IDC_TO) - settings.firstPage + 1;
    }
    return settings;
}

bool CKXPDlgPrn::Accept() {
    if (!SelectedPrinter()) return false;
    const PrintSettings settings = ReadFields();
    if (const auto complaint = ComplaintAbout(settings)) {
        MessageBoxW(hwnd(), complaint->text.Text(), kComplaintCaption.Text(), MB_OK);
        SendMessageW(hwnd(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(hwnd(), complaint->itemId)), TRUE);
        return false;
    }
    settings_ = settings;
    return true;
}
