#include "bench/bench.h"
#include "core/doc_file.h"

namespace {

void SaveDocument(const wchar_t* path, int pages) {
    CKXPDocFile file;
    file.InitNew();
    for (int i = 0; i < pages; ++i) {
        auto& page = file.GetDoc().AddNewChild<CKXPPage>();
        page.SetFlags(KXP_FLAG_COMPRESSED);
        page.GetPageInfo().width = 1;
        page.AddNewChild<CKXPLayer>().AddNewChild<CKXPGroup>();
    }
    CKXStreamFile stream;
    stream.Open(path, KXFILE_WRITE | KXFILE_CREATE);
    Require(file.Save(stream), "saving");
}

void LoadAndMeasure(const wchar_t* path, uint32_t pages) {
    CKXStreamFile stream;
    stream.Open(path, KXFILE_READ);
    CKXPDocFile file;
    Require(file.Load(stream), "loading");
    uint32_t widths = 0;
    for (int i = 0; i < file.GetDoc().GetPageCount(); ++i) {
        widths += file.GetDoc().GetPage(i)->GetPageInfo().width;
    }
    Require(widths == pages, "every page has its size");
}

}  // namespace

void RunBenchmarks() {
    SaveDocument(L"long.ovdf", 10'000);
    SaveDocument(L"short.ovdf", 1'000);
    ReportRatio(
        "Core: load 10,000 pages and ask their sizes / 1,000 pages", [] { LoadAndMeasure(L"long.ovdf", 10'000); },
        [] { LoadAndMeasure(L"short.ovdf", 1'000); }, 12, 15);
}
