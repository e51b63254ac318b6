#include "kxviewer/render_thread.h"

#include <algorithm>

#include "platform/win/gdi.h"

namespace {

// An A3 page at the largest ratio, and little enough to find room for several in a 32-bit process.
constexpr int64_t kMaxBitmapPixels = 32'000'000;

// Gives the job the largest bitmap that can be had, and answers the ratio at which the page fills it.
int MakeBitmap(RenderJob& job, const ViewDocLink& link) {
    for (int ratio = job.order.ratio; ratio > 0; ratio = ratio * 3 / 4) {
        job.size = link.RealSize(job.order.page, ratio);
        if (int64_t{job.size.cx} * job.size.cy > kMaxBitmapPixels) continue;
        job.bitmap = CreateRgbBitmap(job.size.cx, job.size.cy);
        if (job.bitmap) return ratio;
    }
    return 0;
}

}  // namespace

RenderThread::~RenderThread() {
    stopping_ = true;
    wake_.Set();
}

void RenderThread::Submit(std::shared_ptr<RenderJob> job) {
    const ScopedLock held(queueLock_);
    queue_.push_back(std::move(job));
    wake_.Set();
}

std::shared_ptr<RenderJob> RenderThread::TakeJob() {
    const ScopedLock held(queueLock_);
    std::erase_if(queue_, [](const auto& job) { return job->cancelled.load(); });
    if (queue_.empty()) return nullptr;
    auto next = std::ranges::find_if(queue_, [](const auto& job) { return job->urgent.load(); });
    if (next == queue_.end()) next = queue_.begin();
    const auto job = *next;
    queue_.erase(next);
    return job;
}

void RenderThread::Run() {
    while (!stopping_) {
        const auto job = TakeJob();
        if (!job) {
            wake_.Wait();
            continue;
        }
        Render(*job);
        if (IsUnwanted(*job)) continue;
        job->done = true;
        if (const HWND window = job->window) PostMessageW(window, WM_PAGE_READY, 0, job->order.page);
    }
}

void RenderThread::Render(RenderJob& job) {
    const int ratio = MakeBitmap(job, link_);
    if (!job.bitmap) return;
    const BitmapDC dc(job.bitmap.get());
    while (!IsUnwanted(job) && !TryRender(job, dc, ratio)) {
    }
    // GDI batches the calls of each thread.
    GdiFlush();
}

bool RenderThread::TryRender(RenderJob& job, HDC dc, int ratio) {
    const ViewDocLink::BackgroundTurn turn(link_);
    bool stopped = false;
    auto shouldStop = [&] { return stopped = stopped || IsUnwanted(job) || turn.ShouldYield(); };
    const ViewAbortProc abort = [](void* user) WINAPI -> int { return (*static_cast<decltype(shouldStop)*>(user))(); };
    if (shouldStop()) return false;

    link_.SetQuality(job.order.quality);
    PatBlt(dc, 0, 0, job.size.cx, job.size.cy, WHITENESS);
    const bool drawn =
        link_.Render(job.order.page, ratio, {{.hdc = dc, .abort = abort, .user = &shouldStop}, kScreenDpi, kScreenDpi});
    // A rendering that gave way says nothing of the page.
    job.isUnreadable = !drawn && !stopped;
    return !stopped;
}
