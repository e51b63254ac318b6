// An open document: what a ViewHandle stands for.
//
// The viewer's render thread, its search and the print thread use one document at once. What was read at opening
// never changes, and is there without waiting; everything else takes the document's lock.
#pragma once

#include <string>

#include "core/doc_file.h"
#include "platform/win/thread.h"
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

    // Reads the page's objects, the first time. A page that was never started has none.
    int StartPage(int page);
    int RenderPage(int page, int zoom, const ViewRenderParams& params);
    // For those who draw without the raster plug-in. False when the visitor stopped the walk or there is no such page.
    bool VisitPage(int page, BitmapDemand demand, PageVisitor& visitor);

    // Both answer a number of records.
    int CountText(int page);
    int FillText(int page, std::span<ViewObjInfo> buffer);

private:
    bool Load(std::unique_ptr<CKXStream> stream, std::string_view path);
    ImageSource ImagesFor(BitmapDemand demand);

    std::string path_;
    Lock lock_;
    std::unique_ptr<CKXStream> stream_;
    CKXPDocFile docFile_;
    ImageCache imageCache_;
    std::optional<RipBinding> binding_;
};
