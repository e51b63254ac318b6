// Prints the document that script_client.vbs reads.
#include "tests/support/print_job.h"

int wmain() {
    PrintJob job(L"letter.ovdf");
    job.NewPage();
    job.NewPage();
    job.Text(300, 400, L"Dear reader,");
    job.Text(300, 500, L"good bye.");
    job.Finish();
    return 0;
}
