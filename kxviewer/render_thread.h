// The thread that renders pages for one viewer control, so that painting never has to.
#pragma once

#include <deque>
#include <memory>

#include "kxviewer/doc_link.h"

// Posted to a job's window when the job is done; lParam is the page.
constexpr UINT WM_PAGE_READY = WM_USER + 1001;

// The one thing that both threads touch. Each side holds it for as long as it needs, and the last frees the bitmap.
struct RenderJob {
    struct Order {
        int page;
        int ratio;
        int quality;

        bool operator==(const Order&) const = default;
    };

    const Order order;
    std::atomic<HWND> window = nullptr;
    std::atomic<bool> urgent = false;
    std::atomic<bool> cancelled = false;

    // Until this is set the rest belongs to the render thread, and afterwards to the other.
    std::atomic<bool> done = false;
    // Smaller than ordered when that is too large, and null when none can be made.
    UniqueBitmap bitmap;
    SIZE size{};
    bool isUnreadable = false;  // the engine could not read the page
};

class RenderThread : Pinned {
public:
    explicit RenderThread(ViewDocLink& link) : link_(link) {}
    // Stops the rendering that is under way, and waits for the thread.
    ~RenderThread();

    // Urgent jobs go first; otherwise they keep their order.
    void Submit(std::shared_ptr<RenderJob> job);

private:
    void Run();
    std::shared_ptr<RenderJob> TakeJob();
    void Render(RenderJob& job);
    // False when it had to give way.
    bool TryRender(RenderJob& job, HDC dc, int ratio);
    bool IsUnwanted(const RenderJob& job) const { return stopping_ || job.cancelled; }

    ViewDocLink& link_;
    Lock queueLock_;
    std::deque<std::shared_ptr<RenderJob>> queue_;
    Event wake_{Event::Kind::AutoReset};
    std::atomic<bool> stopping_ = false;
    Thread thread_{[this] { Run(); }};  // last, for it uses all the others
};
