// Prints a job, and closes it once its file is there: a writer to be killed in the middle of Doc_Close, while the one
// who made the file keeps it open.
//
//     closing_job PATH PAGES READY
//
// READY is a file that it makes when the pages are done.
#include <cstdlib>

#include "tests/support/files.h"
#include "tests/support/print_job.h"
#include "tests/support/sample_pages.h"
#include "tests/support/wait.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) return 2;
    PrintJob job(argv[1]);
    for (int page = std::wcstol(argv[2], nullptr, 10); page > 0; --page) {
        job.NewPage();
        for (const TestRun& run : TextPageRuns(page)) {
            job.Text(run);
        }
    }
    SaveFile(argv[3], {});
    if (!WaitUntil([&] { return FileExists(argv[1]); })) return 3;
    job.Finish();
    return 0;
}
