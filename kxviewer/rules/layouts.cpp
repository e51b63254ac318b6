#include "kxviewer/rules/layouts.h"

namespace {

constexpr int kMargins = 2 * kPageMargin;
constexpr int kLineStep = 6;

// Where a command of either scroll bar leads; the caller keeps it in range.
int Scrolled(int code, int position, int viewLength, int extent, int trackPosition) {
    switch (code) {
        case SB_LINEUP:
            return position - kLineStep;
        case SB_LINEDOWN:
            return position + kLineStep;
        case SB_PAGEUP:
            return position - viewLength;
        case SB_PAGEDOWN:
            return position + viewLength;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            return trackPosition;
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            return extent;
        default:
            return position;
    }
}

LONG KeepInside(LONG position, LONG viewLength, LONG extent) {
    return std::max(0L, std::min(position, extent - viewLength));
}

}  // namespace

int FitRatio(KXVIEW_AUTOMODE mode, SIZE window, SIZE largestPage, int currentRatio) {
    const auto fit = [&](int room, int page) {
        return page > 0 ? std::clamp((room - kMargins) * kNaturalRatio / page, kMinRatio, kMaxRatio) : currentRatio;
    };
    switch (mode) {
        case AUTO_VIEW_FITWIDTH:
            return fit(window.cx, largestPage.cx);
        case AUTO_VIEW_FITHEIGHT:
            return fit(window.cy, largestPage.cy);
        case AUTO_VIEW_FITPAGE:
            return std::min(fit(window.cx, largestPage.cx), fit(window.cy, largestPage.cy));
        default:
            return currentRatio;
    }
}

int CKXTheme::CurrentPageAt(int scrollTop) const {
    const int page = pages_.FirstWhere([&](int i) {
        return scrollTop < pages_.Top(i) + pages_.Size(i).cy / 2 || pages_.Bottom(i) >= scrollTop + view_.size.cy / 2;
    });
    return pages_.Has(page) ? page : kNoPage;
}

int CKXTheme::GetCurPage() const {
    return CurrentPageAt(view_.scroll.y);
}

bool CKXTheme::IsFirst() const {
    return pages_.Count() == 0 || pages_.Size(0).cy / 2 >= view_.scroll.y;
}

bool CKXTheme::IsLast() const {
    return GetCurPage() == pages_.Count() - 1;
}

SIZE CKXTheme::Extent() const {
    if (pages_.Count() == 0) return {};
    const int current = GetCurPage();
    const int last = pages_.Count() - 1;
    // Low pages in a tall window need extra room, or the last of them could never become the current one.
    const bool reachesLast = CurrentPageAt(std::max<int>(0, pages_.Height() - view_.size.cy)) == last;
    return {(current == kNoPage ? 0 : pages_.Size(current).cx) + kMargins,
            reachesLast ? pages_.Height() : pages_.Top(last) + view_.size.cy};
}

PageRange CKXTheme::PagesInView() const {
    const int current = GetCurPage();
    return current == kNoPage ? PageRange{} : PageRange{current, current + 1};
}

int CKXTheme::WindowTopOf(int page) const {
    const int spare = view_.size.cy - pages_.Size(page).cy - kMargins;
    if (spare > 0) return spare / 2;
    return std::clamp<int>(pages_.Top(page) - view_.scroll.y, spare + kPageMargin, kPageMargin);
}

RECT CKXTheme::Place(int page) const {
    const SIZE size = pages_.Size(page);
    const int width = Extent().cx;
    const int left = kPageMargin + (width < view_.size.cx ? (view_.size.cx - width) / 2
                                                          : (width - size.cx - kMargins) / 2 - view_.scroll.x);
    const int top = WindowTopOf(page);
    return {left, top, left + size.cx, top + size.cy};
}

int CKXTheme::PageAt(int) const {
    return GetCurPage();
}

PageHit CKXTheme::HitTest(POINT client) const {
    const int page = PageAt(client.y);
    if (!pages_.Has(page)) return {pages_.Count()};
    const RECT place = Place(page);
    return {page, {client.x - place.left, client.y - place.top}, PtInRect(&place, client) != FALSE};
}

void CKXTheme::ScrollTo(POINT position) {
    // In this order, because the width can depend on the current page.
    view_.scroll.y = KeepInside(position.y, view_.size.cy, Extent().cy);
    view_.scroll.x = KeepInside(position.x, view_.size.cx, Extent().cx);
}

void CKXTheme::GotoPage(int page) {
    if (pages_.Has(page)) ScrollTo({0, pages_.Top(page)});
}

int CKXTheme::ScrollTopFor(int page, int offset) const {
    const int height = pages_.Size(page).cy;
    const bool staysCurrent = offset < height / 2 || height >= offset + view_.size.cy / 2;
    const int top = staysCurrent ? pages_.Top(page) + offset : pages_.Bottom(page) - view_.size.cy;
    return CurrentPageAt(top) == page ? top : pages_.Top(page);
}

void CKXTheme::GotoPosition(int page, int offset) {
    if (!pages_.Has(page)) return;
    ScrollTo({view_.scroll.x, ScrollTopFor(page, std::clamp(offset, -pages_.Height(), pages_.Height()))});
}

void CKXTheme::SetRatio(int ratio, PageStack pages) {
    const auto scaled = [&](int length) { return static_cast<LONG>(int64_t{length} * ratio / view_.ratio); };
    POINT position{scaled(view_.scroll.x), 0};
    // The margins do not grow with the ratio. Scaling the whole distance would drift by pages in a long document.
    const int anchor = pages_.FirstWhere([&](int i) { return pages_.Bottom(i) + kPageMargin > view_.scroll.y; });
    if (pages.Has(anchor)) {
        const int intoPage = view_.scroll.y - pages_.Top(anchor) + kPageMargin;
        position.y = pages.Top(anchor) - kPageMargin + std::min(scaled(intoPage), pages.Size(anchor).cy + kMargins - 1);
    }
    view_.pages = std::move(pages);
    view_.ratio = ratio;
    ScrollTo(position);
}

void CKXTheme::OnHScroll(int code, int trackPosition) {
    ScrollTo({Scrolled(code, view_.scroll.x, view_.size.cx, Extent().cx, trackPosition), view_.scroll.y});
}

void CKXTheme::VScroll(int code, int trackPosition) {
    ScrollTo({view_.scroll.x, Scrolled(code, view_.scroll.y, view_.size.cy, Extent().cy, trackPosition)});
}

void CKXTheme::OnMouseWheel(int distance) {
    const int top = view_.scroll.y + distance;
    // Less than one more step from the start, it goes all the way.
    ScrollTo({view_.scroll.x, top + distance < 0 ? 0 : top});
}

int CKXThemeSeq::GetCurPage() const {
    const int page = pages_.FirstWhere([&](int i) { return pages_.Bottom(i) >= view_.scroll.y; });
    return pages_.Has(page) ? page : kNoPage;
}

bool CKXThemeSeq::IsLast() const {
    return pages_.Count() == 0 ||
           pages_.Size(pages_.Count() - 1).cy / 2 + view_.scroll.y + view_.size.cy >= pages_.Height();
}

SIZE CKXThemeSeq::Extent() const {
    return {pages_.Count() == 0 ? 0 : pages_.Largest().cx + kMargins, pages_.Height()};
}

PageRange CKXThemeSeq::PagesInView() const {
    return {PageAt(0), pages_.FirstWhere([&](int i) { return pages_.Top(i) >= view_.scroll.y + view_.size.cy; })};
}

int CKXThemeSeq::PageAt(int clientY) const {
    return pages_.FirstWhere([&](int i) { return pages_.Bottom(i) > view_.scroll.y + clientY; });
}
