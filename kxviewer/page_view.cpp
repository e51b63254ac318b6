#include "kxviewer/page_view.h"

#include "kxviewer/answering_run.h"
#include "kxviewer/rules/selection.h"
#include "kxviewer/scroll_bar.h"
#include "platform/win/gdi.h"

void PageView::SetWindow(HWND window, SIZE client) {
    window_ = window;
    view_.size = client;
    theme_->Layout();
    AutoFit(autoMode_);
    Show();
}

void PageView::Restart() {
    EndDrag();
    view_ = {.size = view_.size};
    theme_ = &sequence_;
    autoMode_ = AUTO_VIEW_NONE;
    selection_ = {};
    search_ = {};
    if (const auto& document = state_.document) {
        // The first page is on its way while the others are still being measured.
        state_.RequestPage(0, view_.ratio, window_, true);
        view_.pages = document->Measure(view_.ratio);
    }
    largestPage_ = view_.pages.Largest();
    Show();
}

void PageView::Show() const {
    const SIZE extent = theme_->Extent();
    SetScrollBar(window_, SB_HORZ, extent.cx, view_.size.cx, view_.scroll.x);
    SetScrollBar(window_, SB_VERT, extent.cy, view_.size.cy, view_.scroll.y);
    Invalidate();
}

void PageView::Invalidate() const {
    if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void PageView::SetRatio(int ratio) {
    autoMode_ = AUTO_VIEW_NONE;
    if (ratio == view_.ratio) return;
    EndDrag();
    selection_.Clear();
    Move(&CKXTheme::SetRatio, ratio, state_.document ? state_.document->Measure(ratio) : PageStack());
}

void PageView::AutoFit(KXVIEW_AUTOMODE mode) {
    SetRatio(FitRatio(mode, view_.size, largestPage_, view_.ratio));
    autoMode_ = mode;
}

void PageView::SetStyle(KXVIEW_STYLE style) {
    if (style != VIEW_SINGLE && style != VIEW_SEQUENCE) return;
    theme_ = style == VIEW_SINGLE ? &single_ : &sequence_;
    Move(&CKXTheme::Layout);
}

void PageView::RequestPages() {
    const PageRange inView = theme_->PagesInView();
    state_.document->Pages().ReleaseOutside({inView.first - 1, inView.end + 1});
    for (const int page : inView.Pages()) {
        state_.RequestPage(page, view_.ratio, window_, true);
    }
    for (const int neighbour : {inView.end, inView.first - 1}) {
        state_.RequestPage(neighbour, view_.ratio, window_, false);
    }
}

void PageView::Draw(HDC dc) {
    if (!state_.document) return;
    RequestPages();
    const RECT window{0, 0, view_.size.cx, view_.size.cy};
    for (const int page : theme_->PagesInView().Pages()) {
        const RECT place = theme_->Place(page);
        state_.document->Pages().Draw(page, dc, place, window);
        if (page == selection_.Page()) selection_.Draw(dc, {place.left, place.top});
    }
}

void PageView::OnPageReady(int page) const {
    if (!state_.document) return;
    state_.document->Pages().Collect(page);
    if (!theme_->PagesInView().Contains(page)) return;
    const RECT place = theme_->Place(page);
    InvalidateRect(window_, &place, FALSE);
}

void PageView::OnLButtonDown(POINT client) {
    const PageHit hit = theme_->HitTest(client);
    if (press_ || !hit.inside) return;
    SetCapture(window_);
    press_ = {client, view_.scroll};
    selection_.Begin(hit.page, hit.point);
    Invalidate();
}

void PageView::MouseMove(POINT client, KXVIEW_TOOL tool) {
    if (!press_) return;
    if (tool == TOOL_TEXT) SelectTo(client);
    if (tool == TOOL_DRAG) {
        Move(&CKXTheme::ScrollTo,
             POINT{press_->scroll.x + press_->client.x - client.x, press_->scroll.y + press_->client.y - client.y});
    }
}

void PageView::SelectTo(POINT client) {
    // A selection stays on its page: leaving that selects up to its start or its end.
    constexpr LONG kFarOff = 1'000'000;
    const PageHit hit = theme_->HitTest(client);
    const LONG beyond = hit.page < selection_.Page() ? -kFarOff : kFarOff;
    selection_.ExtendTo(hit.page == selection_.Page() ? hit.point : POINT{beyond, beyond}, state_.document->Link(),
                        view_.ratio);
    Invalidate();
}

void PageView::EndDrag() {
    if (std::exchange(press_, std::nullopt) && GetCapture() == window_) ReleaseCapture();
}

int PageView::Find(const TextSearch::Query& query, SearchPace& pace) {
    if (!state_.document || query.text.empty()) return kNoPage;
    EndDrag();
    selection_.Clear();
    Invalidate();

    // A copy of the search, and the document held, whatever the messages of the window do to the view meanwhile. The
    // search takes patient turns, so that pages that the user turns to meanwhile are shown.
    const CViewerDoc::Attachment held(state_.document->Object());
    const ViewDocLink& link = held.get()->Link();
    TextSearch search = search_;
    std::vector<ViewObjInfo> records;
    std::optional<TextSearch::Hit> hit;
    const int pageCount = view_.pages.Count();
    const auto textOf = [&](int page) {
        pace.reached = page;
        const ViewDocLink::PatientTurn turn(held.get()->Link());
        records = link.TextRecords(page);
        return TextOfRecords(records);
    };
    RunAnswering([&] { hit = search.Find(query, pageCount, textOf, [&] { return pace.stop.load(); }); }, pace.stop,
                 pace.tick);
    if (pace.stop) return kNoPage;
    search_ = search;
    if (!hit) return kNoPage;
    ShowHit(*hit, records);
    return hit->page;
}

void PageView::ShowHit(const TextSearch::Hit& hit, std::span<const ViewObjInfo> records) {
    const std::vector<RECT> boxes =
        CharacterRects(state_.document->Link(), hit.page, view_.ratio, records, hit.index, hit.length);
    selection_.Highlight(hit.page, boxes);
    // With the line above it in view.
    Move(&CKXTheme::GotoPosition, hit.page, boxes.front().top - Height(boxes.front()));
}
