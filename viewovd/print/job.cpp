#include "viewovd/print/job.h"

#include <algorithm>

#include "platform/win/text.h"
#include "viewovd/dialogs/resource.h"
#include "viewovd/print/failure.h"
#include "viewovd/print/page_printer.h"
#include "viewovd/print/print_dialog.h"
#include "viewovd/print/progress_dialog.h"

namespace {

// Counted from 0.
struct PageRange {
    int first;
    int count;
};

// The part of the chosen range that the document has.
PageRange RangeOf(const PrintSettings& settings, int currentPage, int pageCount) {
    if (settings.firstPage == kAllPages) return {0, pageCount};
    const bool current = settings.firstPage == kCurrentPage;
    const int first = current ? currentPage : settings.firstPage - 1;
    return {first, first < 0 ? 0 : std::min(current ? 1 : settings.pageSpan, pageCount - first)};
}

class Job {
public:
    Job(ViewDocRecord& doc, const PrintSettings& settings, int currentPage)
        : doc_(doc), settings_(settings), range_(RangeOf(settings, currentPage, doc.PageCount())) {}

    // Throws PrintFailure.
    void Run(HWND parent);
    // The page that was the last to be begun.
    int Page() const { return page_; }

private:
    void PrintThreadProc(CKXPrinter& printer);
    void PrintCopies(CKXPrinter& printer);

    ViewDocRecord& doc_;
    const PrintSettings& settings_;
    const PageRange range_;
    CKXPDlgPrnProg progress_;

    // The print thread's, until it has ended.
    int page_ = 0;
    std::optional<PrintFailure> failure_;
};

void Job::Run(HWND parent) {
    if (range_.count <= 0) throw PrintFailure{PrintFailure::NoSuchPages};
    CKXPrinter printer(settings_.printerName);
    printer.StartDocument(AnsiToWide(doc_.Path()));
    {
        const Thread thread([&] { PrintThreadProc(printer); });
        progress_.DoModal(parent, IDD_PROGRESS);
    }
    if (progress_.IsCancelled()) return;

    // The pages before one that cannot be printed come out. After a failure of the printer the job is aborted.
    if (!failure_ || (failure_->IsOfPage() && printer.SheetCount() > 0)) printer.EndDocument();
    if (failure_) throw *failure_;
}

void Job::PrintThreadProc(CKXPrinter& printer) {
    try {
        PrintCopies(printer);
    } catch (const PrintFailure& failure) {
        failure_ = failure;
    } catch (const std::exception&) {
        failure_ = {PrintFailure::EndSheet, ERROR_NOT_ENOUGH_MEMORY};
    }
    progress_.ReportEnd();
}

// One whole copy after the other, as not every printer can make copies, and fewer can collate them.
void Job::PrintCopies(CKXPrinter& printer) {
    PagePrinter pages(doc_, printer, [this] { return progress_.IsCancelled(); });
    const int total = std::min<int64_t>(int64_t{range_.count} * settings_.copies, INT_MAX);
    for (int done = 0; done < total && !progress_.IsCancelled(); ++done) {
        page_ = range_.first + done % range_.count;
        progress_.ReportProgress(done + 1, total);
        pages.PrintPage(page_, settings_);
        progress_.WaitWhilePaused();
    }
}

}  // namespace

int ViewPrintJob(ViewDocRecord& doc, HWND parent, int currentPage) {
    CKXPDlgPrn dialog;
    if (dialog.DoModal(parent, IDD_PRINT) != IDOK) return VR_CANCELLED;

    Job job(doc, dialog.Settings(), currentPage);
    try {
        job.Run(parent);
        return VR_OK;
    } catch (const PrintFailure& failure) {
        // A printer that asks for a file name has been told to leave it.
        if (failure.kind == PrintFailure::StartDocument && failure.error == ERROR_CANCELLED) return VR_CANCELLED;
        MessageBoxW(parent, failure.Describe(dialog.Settings().printerName, job.Page()).c_str(), kPrintCaption.Text(),
                    MB_OK | MB_ICONERROR);
        return VR_FAILED;
    }
}
