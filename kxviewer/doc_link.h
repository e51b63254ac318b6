// An open document in its engine. Every call of an engine for a document is made here; pages count from 0.
#pragma once

#include <atomic>
#include <optional>
#include <vector>

#include "kxviewer/engines.h"
#include "platform/com/com_ptr.h"
#include "platform/win/thread.h"

struct BookmarkInfo {
    std::wstring label;
    int page = -1;  // from 1
    double top = 0;
};

class ViewDocLink : Pinned {
public:
    // An engine expects the work on the pages of one document not to overlap, so threads take turns.
    class BackgroundTurn : Pinned {
    public:
        explicit BackgroundTurn(ViewDocLink& link) : link_(link), held_(link.pageLock_) {}

        bool ShouldYield() const { return link_.urgentTurns_ > 0; }

    private:
        ViewDocLink& link_;
        ScopedLock held_;
    };

    // The turn of a thread that has a user waiting. It does not sit out a long rendering, but makes that give way.
    class UrgentTurn : Pinned {
    public:
        explicit UrgentTurn(ViewDocLink& link) : link_(link) {
            ++link_.urgentTurns_;
            held_.emplace(link_.pageLock_);
        }
        ~UrgentTurn() { --link_.urgentTurns_; }

    private:
        ViewDocLink& link_;
        std::optional<ScopedLock> held_;
    };

    // The turn of a long piece of work for a user, page by page: it lets a rendering that is under way finish if that
    // takes no longer than a moment, and otherwise makes it give way.
    class PatientTurn : Pinned {
    public:
        explicit PatientTurn(ViewDocLink& link);
        ~PatientTurn();

    private:
        ViewDocLink& link_;
        bool urgent_ = false;
    };

    ~ViewDocLink() { Close(); }

    // Both answer the engine's result, or VR_BADHANDLE when no engine takes the document. The password may be null.
    int OpenEnginePath(const char* path, const char* password);
    int OpenEngineStream(IStream& stream, const char* password);
    void Close();

    // Only an open document may be asked for its pages.
    int PageCount() const;
    SIZE PageSize(int page) const;  // in page units
    SIZE PageResolution(int page) const;
    SIZE RealSize(int page, int ratio) const;
    RECT ToRealRect(int page, int ratio, const RECT& inPageUnits) const;

    // These three need a turn. An engine may drop what it read of a page once the page is ended, and both end theirs.
    void SetQuality(int quality);
    // False when the engine could not read or draw the page.
    bool Render(int page, int ratio, const ViewDeviceRenderParams& parameters) const;
    std::vector<ViewObjInfo> TextRecords(int page) const;

    // Both run a modal dialog, if the document is open and its engine has one.
    void Print(HWND parent, int currentPage) const;
    void ShowProperties(HWND parent) const;

    ViewBMItem RelatedBookmark(ViewBMItem item, int relation) const;
    BookmarkInfo Bookmark(ViewBMItem item) const;

private:
    class StartedPage : Pinned {
    public:
        StartedPage(const ViewDocLink& link, int page)
            : result(link.engine_->ViewPageStart(link.handle_, page)), link_(link), page_(page) {}
        ~StartedPage() { link_.engine_->ViewPageEnd(link_.handle_, page_); }

        // Of ViewPageStart; the page is ended whatever it was.
        const int result;

    private:
        const ViewDocLink& link_;
        int page_;
    };

    const EngineLibrary* engine_ = nullptr;
    ViewHandle handle_ = nullptr;
    ComPtr<IStream> stream_;
    std::optional<int> quality_;
    Lock pageLock_;
    std::atomic<int> urgentTurns_ = 0;
};
