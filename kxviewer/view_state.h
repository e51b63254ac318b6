// What a viewer control shares with the thumbnail and bookmark controls that are linked to it.
#pragma once

#include "kxviewer/page_cache.h"
#include "kxviewer/rules/mini_grid.h"
#include "kxviewer/viewer_doc.h"

// An attached document with its render thread and the pictures of its pages.
class ShownDocument : Pinned {
public:
    explicit ShownDocument(CViewerDoc& document) : attachment_(document), thread_(document.Link()) {}

    CViewerDoc& Object() const { return *attachment_.get(); }
    ViewDocLink& Link() const { return Object().Link(); }
    int PageCount() const { return Object().PageCount(); }
    PageStack Measure(int ratio) const;

    PageCache& Pages() { return pages_; }
    PageCache& Thumbnails() { return thumbnails_; }

private:
    CViewerDoc::Attachment attachment_;
    RenderThread thread_;
    PageCache pages_{thread_};
    PageCache thumbnails_{thread_};
};

struct ViewState {
    void StartRender(CViewerDoc& attached);
    void StopRender();

    // Only with a document. See PageCache::Request.
    void RequestPage(int page, int ratio, HWND window, bool urgent) const;
    void RequestMini(int page, HWND window) const;

    std::unique_ptr<ShownDocument> document;
    KXVIEW_QUALITY quality = QUALITY_NORMAL;
    MiniState mini;
};
