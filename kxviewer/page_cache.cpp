#include "kxviewer/page_cache.h"

#include "platform/win/gdi.h"

namespace {

RECT Scaled(const RECT& rect, SIZE from, SIZE to) {
    return {MulDiv(rect.left, to.cx, from.cx), MulDiv(rect.top, to.cy, from.cy), MulDiv(rect.right, to.cx, from.cx),
            MulDiv(rect.bottom, to.cy, from.cy)};
}

// Stretches only the part that is seen: the whole place can be far larger than the window.
void DrawStretched(HDC dc, const RECT& place, RECT seen, HDC picture, SIZE pictureSize) {
    const SIZE placeSize{Width(place), Height(place)};
    const RECT whole{0, 0, pictureSize.cx, pictureSize.cy};
    OffsetRect(&seen, -place.left, -place.top);
    RECT from = Scaled(seen, placeSize, pictureSize);
    InflateRect(&from, 1, 1);
    IntersectRect(&from, &from, &whole);
    const RECT to = Scaled(from, pictureSize, placeSize);
    const ScopedSetting mode(SetStretchBltMode, dc, COLORONCOLOR);
    StretchBlt(dc, place.left + to.left, place.top + to.top, Width(to), Height(to), picture, from.left, from.top,
               Width(from), Height(from), SRCCOPY);
}

}  // namespace

void PageCache::Request(const RenderJob::Order& order, HWND window, bool urgent) {
    PageSlot& slot = slots_[order.page];
    if (slot.requested && slot.requested->order == order) {
        slot.requested->window = window;
        slot.requested->urgent = urgent;
        return;
    }
    Collect(order.page);
    slot.Cancel();
    const auto job = std::make_shared<RenderJob>(order, window, urgent);
    thread_.Submit(job);
    slot.requested = job;
}

void PageCache::ReleaseOutside(PageRange kept) {
    std::erase_if(slots_, [&](const auto& slot) { return !kept.Contains(slot.first); });
}

const RenderJob* PageCache::Collect(int page) {
    const auto found = slots_.find(page);
    if (found == slots_.end()) return nullptr;
    PageSlot& slot = found->second;
    if (slot.requested && slot.requested->done) slot.finished = slot.requested;
    return slot.finished && slot.finished->bitmap ? slot.finished.get() : nullptr;
}

void PageCache::Draw(int page, HDC dc, const RECT& place) {
    RECT seen{};
    GetClipBox(dc, &seen);
    if (!IntersectRect(&seen, &seen, &place)) return;
    const RenderJob* const picture = Collect(page);
    if (!picture) {
        PatBlt(dc, seen.left, seen.top, Width(seen), Height(seen), WHITENESS);
        return;
    }
    const BitmapDC source(picture->bitmap.get());
    if (picture->size.cx == Width(place) && picture->size.cy == Height(place)) {
        BitBlt(dc, seen.left, seen.top, Width(seen), Height(seen), source, seen.left - place.left, seen.top - place.top,
               SRCCOPY);
    } else {
        DrawStretched(dc, place, seen, source, picture->size);
    }
}
