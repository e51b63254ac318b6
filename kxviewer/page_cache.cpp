#include "kxviewer/page_cache.h"

#include "platform/win/gdi.h"
#include "platform/win/phrase.h"

namespace {

constexpr Phrase kUnreadable{L"This page cannot be read", L"无法读取此页"};
constexpr COLORREF kUnreadableInk = RGB(128, 128, 128);
constexpr COLORREF kUnreadableText = RGB(64, 64, 64);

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

// A crossed frame in the page's place, and a line in the part of it that is in view, which says why.
void DrawUnreadable(HDC dc, const RECT& place, const RECT& seen, const RECT& inView) {
    PatBlt(dc, seen.left, seen.top, Width(seen), Height(seen), WHITENESS);
    const UniquePen pen(CreatePen(PS_SOLID, 1, kUnreadableInk));
    const ScopedSelect penSelected(dc, pen.get());
    const ScopedSelect hollow(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, place.left, place.top, place.right, place.bottom);
    POINT position{};
    MoveToEx(dc, place.left, place.top, &position);
    LineTo(dc, place.right - 1, place.bottom - 1);
    MoveToEx(dc, place.right - 1, place.top, nullptr);
    LineTo(dc, place.left, place.bottom - 1);
    MoveToEx(dc, position.x, position.y, nullptr);

    constexpr int kPadding = 4;
    const ScopedSelect font(dc, GetStockObject(DEFAULT_GUI_FONT));
    RECT text{};
    DrawTextW(dc, kUnreadable.Text(), -1, &text, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    const SIZE box{Width(text) + 2 * kPadding, Height(text) + 2 * kPadding};
    // A thumbnail may be too small for it.
    if (box.cx > Width(inView) - 2 || box.cy > Height(inView) - 2) return;
    const POINT corner{(inView.left + inView.right - box.cx) / 2, (inView.top + inView.bottom - box.cy) / 2};
    RECT line{corner.x, corner.y, corner.x + box.cx, corner.y + box.cy};
    FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const ScopedSetting ink(SetTextColor, dc, kUnreadableText);
    const ScopedSetting transparent(SetBkMode, dc, TRANSPARENT);
    DrawTextW(dc, kUnreadable.Text(), -1, &line, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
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

void PageCache::Draw(int page, HDC dc, const RECT& place, const RECT& window) {
    RECT seen{};
    GetClipBox(dc, &seen);
    if (!IntersectRect(&seen, &seen, &place)) return;
    RECT inView{};
    IntersectRect(&inView, &place, &window);
    const RenderJob* const picture = Collect(page);
    if (!picture) {
        PatBlt(dc, seen.left, seen.top, Width(seen), Height(seen), WHITENESS);
        return;
    }
    if (picture->isUnreadable) return DrawUnreadable(dc, place, seen, inView);
    const BitmapDC source(picture->bitmap.get());
    if (picture->size.cx == Width(place) && picture->size.cy == Height(place)) {
        BitBlt(dc, seen.left, seen.top, Width(seen), Height(seen), source, seen.left - place.left, seen.top - place.top,
               SRCCOPY);
    } else {
        DrawStretched(dc, place, seen, source, picture->size);
    }
}
