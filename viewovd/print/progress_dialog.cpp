#include "viewovd/print/progress_dialog.h"

#include "viewovd/dialogs/language.h"
#include "viewovd/dialogs/resource.h"

namespace {

constexpr Phrase kPause{L"Pause", L"暂停"};
constexpr Phrase kContinue{L"Continue", L"继续打印"};
constexpr Phrase kCancelQuestion{L"Do you sure cancel it?", L"确定要取消打印么？"};

}  // namespace

void CKXPDlgPrnProg::ReportProgress(int current, int total) {
    const ScopedLock locked(lock_);
    latest_ = {current, total};
    if (listener_) PostMessageW(listener_, WM_PRINT_PROGRESS, current, total);
}

INT_PTR CKXPDlgPrnProg::DialogProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            Start();
            return TRUE;
        case WM_PRINT_PROGRESS:
            Show({static_cast<int>(wParam), static_cast<int>(lParam)});
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDC_PAUSE) TogglePause();
            if (LOWORD(wParam) == IDCANCEL) AskToCancel();
            return TRUE;
        case WM_DESTROY:
            // Should the window be taken away early, nobody is left to let the job go on.
            running_.Set();
            return FALSE;
        default:
            // Only the end of the job ends this dialog. The system turns its close box into Cancel.
            return FALSE;
    }
}

void CKXPDlgPrnProg::Start() {
    const ScopedLock locked(lock_);
    listener_ = hwnd();
    if (latest_.current > 0) Show(latest_);
}

void CKXPDlgPrnProg::Show(Report report) const {
    if (report.total < report.current) {
        EndDialog(hwnd(), IDOK);
    } else {
        SetItemText(std::to_wstring(report.current) + L'/' + std::to_wstring(report.total), IDC_COUNTER);
    }
}

void CKXPDlgPrnProg::TogglePause() {
    if (cancelRequested_) return;
    paused_ = !paused_;
    paused_ ? running_.Reset() : running_.Set();
    SetItemText((paused_ ? kContinue : kPause).Text(), IDC_PAUSE);
}

void CKXPDlgPrnProg::AskToCancel() {
    if (cancelRequested_) return;
    running_.Reset();
    cancelRequested_ = MessageBoxW(hwnd(), kCancelQuestion.Text(), kPrintCaption.Text(), MB_YESNO) == IDYES;
    if (cancelRequested_ || !paused_) running_.Set();
    EnableItem(IDC_PAUSE, !cancelRequested_);
    EnableItem(IDCANCEL, !cancelRequested_);
}
