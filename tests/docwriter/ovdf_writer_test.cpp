#include "core/doc_file.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"

TEST_CASE("a page with every kind of object is written and read back") {
    PrintJob job(L"every.ovdf");
    PrintEveryKindPage(job);
    job.Text(100, 100, L"\u4E2D", {.font = &TestFont::Cjk()});
    job.Finish();

    CKXStreamFile stream;
    stream.Open(L"every.ovdf", KXFILE_READ);
    CKXPDocFile file;
    REQUIRE(file.Load(stream));
    CHECK(file.LoadPage(0)->GetLayer(0)->GetGroup(0)->GetChildCount() == 45);
}
