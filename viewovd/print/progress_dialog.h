// The dialog that is up while the print thread works, and through which the user pauses or cancels it.
#pragma once

#include <atomic>

#include "platform/win/thread.h"
#include "viewovd/dialogs/dialog.h"

// wParam is the page within the job and lParam the job's pages; 1 of 0 is its end.
constexpr UINT WM_PRINT_PROGRESS = WM_USER + 1001;

class CKXPDlgPrnProg : public CKXWDlg {
public:
    CKXPDlgPrnProg() { running_.Set(); }

    // ---- For the print thread. A report never waits for the dialog, and is kept for it while it has no window yet.

    void ReportProgress(int current, int total);
    void ReportEnd() { ReportProgress(1, 0); }
    void WaitWhilePaused() const { running_.Wait(); }
    bool IsCancelled() const { return cancelRequested_; }

private:
    struct Report {
        int current;
        int total;
    };

    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void Start();
    void Show(Report report) const;
    void TogglePause();
    void AskToCancel();

    Lock lock_;  // for the two below
    HWND listener_ = nullptr;
    Report latest_{};

    Event running_;
    bool paused_ = false;
    std::atomic<bool> cancelRequested_ = false;
};
