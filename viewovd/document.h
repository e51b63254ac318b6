// An open document: what a ViewHandle stands for.
//
// The viewer's render thread, its search and the print thread use one document at once. What was read at opening
// never changes, and is there without waiting; everything else takes the document's lock.
#pragma once

#include <string>

#include "core/doc_file.h"
#include "platform/win/thread.h"
#include "viewovd/page_budget.h"
#include "viewovd/page_walk.h"
#include "viewovd/raster_binding.h"

// Looks only at the file's first bytes.
bool IsDocumentFile(const char* path);

class ViewDocRecord {
public:
    // One of these, once, before anything else. After a failure the document has no pages.
    bool OpenFile(const char* path);
    bool OpenStream(IStream* stream);

    // ---- Without waiting

    const std::string& Path() const { return path_; }
    // For the header and the resource lists. A page's contents are reached through VisitPage only.
    const CKXPDocFile& File() const { return docFile_; }
    int PageCount() const { return docFile_.GetDoc().GetPageCount(); }
    // Null when there is no such page.
    const KXPPageInfo* PageInfo(int page) const;
    // They point into the document.
    std::vector<RipFontEntry> Fonts() const;

    // ---- Under the lock. Where the result is an int without a remark, it is one of VR_*.

    void SetRasterEngine(RasterEngine engine);
    int SetClipWindow(const RECT* window);

    // Reads the page's objects, if they are not in memory, and keeps them there until the page is ended as often as it
    // was started. A page that was never started has none; one that was is read again whenever it is needed.
    int StartPage(int page);
    void EndPage(int page);
    // VR_FAILED for a page that was started and cannot be read.
    int RenderPage(int page, int zoom, const ViewRenderParams& params);
    // For those who draw without the raster plug-in. False when the visitor stopped the walk or there is no such page.
    bool VisitPage(int page, BitmapDemand demand, PageVisitor& visitor);

    // Both answer a number of records.
    int CountText(int page);
    int FillText(int page, std::span<ViewObjInfo> buffer);

private:
    // Enough for the pages in view, their neighbours and the thumbnails beside them.
    static constexpr size_t kRecentPages = 16;
    static constexpr uint64_t kRecentBytes = 32 << 20;

    bool Load(std::unique_ptr<CKXStream> stream, std::string_view path);
    ImageSource ImagesFor(BitmapDemand demand);
    // Under the lock. The page with its objects if it was ever started; null when there is no such page.
    const CKXPPage* Body(int page);
    void Drop(const std::vector<int>& pages);

    std::string path_;
    Lock lock_;
    std::unique_ptr<CKXStream> stream_;
    CKXPDocFile docFile_;
    ImageCache imageCache_;
    std::optional<RipBinding> binding_;
    std::vector<bool> started_;
    PageBudget budget_{kRecentPages, kRecentBytes};
};
