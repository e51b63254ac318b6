// The pictures of the pages that one window shows. It is used by that window's thread alone.
#pragma once

#include <map>

#include "kxviewer/render_thread.h"
#include "kxviewer/rules/page_stack.h"

class PageCache : Pinned {
public:
    explicit PageCache(RenderThread& thread) : thread_(thread) {}

    // The window gets WM_PAGE_READY, unless the picture is there already. An earlier, other order is cancelled.
    void Request(const RenderJob::Order& order, HWND window, bool urgent);
    void ReleaseOutside(PageRange kept);

    // Takes over the requested picture if that is ready, and answers the one that Draw would use, or null.
    const RenderJob* Collect(int page);
    // Fills the place with the page. Until the requested picture is ready, an earlier one stands in, or else white.
    // The window shows the DC within its bounds, which may be smaller than the place.
    void Draw(int page, HDC dc, const RECT& place, const RECT& window);

private:
    struct PageSlot : Pinned {
        ~PageSlot() { Cancel(); }
        void Cancel() const {
            if (requested) requested->cancelled = true;
        }

        std::shared_ptr<RenderJob> requested;
        std::shared_ptr<RenderJob> finished;
    };

    RenderThread& thread_;
    std::map<int, PageSlot> slots_;
};
