#include "kxviewer/viewer_miniature.h"

#include "kxviewer/scroll_bar.h"
#include "platform/win/gdi.h"

namespace {

constexpr COLORREF kSelectionColor = 0xFFC0C0;
const ControlClass kClass{CLSID_ViewerMiniature, DIID__IViewerMiniatureEvents, 0xFFC0C0, WS_VSCROLL};

}  // namespace

CViewerMiniature::CViewerMiniature() : DualControl(kClass) {}

HRESULT CViewerMiniature::Answer(LONG* out, int MiniState::*field, int countedFrom) const {
    return ComAnswer(out, [&] { return state_ ? state_->mini.*field + countedFrom : 0; });
}

HRESULT CViewerMiniature::get_Interf(IViewerMiniature** self) {
    return ComAnswer(self, [&] { return ComPtr(this).Detach(); });
}

HRESULT CViewerMiniature::Refresh() {
    return ComGuarded([&] {
        if (!Document()) return Show();
        Grid().FitColumns();
        Grid().ShowSelected();
        Show();
        const auto alive = KeepAlive();
        Fire(DISPID_MINI_ON_COLS_CHANGED);
        Fire(DISPID_MINI_ON_SEL_CHANGED);
    });
}

void CViewerMiniature::Show() const {
    if (Document()) {
        const MiniGrid grid = Grid();
        SetScrollBar(Window(), SB_VERT, grid.Rows(), grid.RowsInView(), grid.FirstRow());
    } else {
        SetScrollBar(Window(), SB_VERT, 0, 0, 0);
    }
    Invalidate();
}

void CViewerMiniature::OnLeave() {
    if (Document()) Document()->Thumbnails().ReleaseOutside({});
}

LRESULT CViewerMiniature::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            Refresh();
            return 0;
        case WM_SIZE:
            if (Document()) OnSize();
            return 0;
        case WM_VSCROLL:
            if (Document()) OnVScroll(LOWORD(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            if (Document()) OnLButtonDown({LOWORD(lParam), HIWORD(lParam)});
            return 0;
        case WM_PAGE_READY:
            if (Document()) OnPageReady(lParam);
            return 0;
        default:
            return DualControl::OnMessage(message, wParam, lParam);
    }
}

void CViewerMiniature::OnSize() {
    const int oldCols = state_->mini.cols;
    Grid().FitColumns();
    const bool changed = state_->mini.cols != oldCols;
    Show();
    if (changed) Fire(DISPID_MINI_ON_COLS_CHANGED);
}

void CViewerMiniature::OnVScroll(int code) {
    Grid().Scroll(code, TrackPosition(Window(), SB_VERT));
    Show();
}

void CViewerMiniature::OnLButtonDown(POINT point) {
    const int page = Grid().PageAt(point);
    if (page == kNoPage) return;
    state_->mini.selected = page;
    Invalidate();
    Fire(DISPID_MINI_ON_SEL_CHANGED);
}

void CViewerMiniature::OnPageReady(int page) const {
    if (!Grid().PagesInView().Contains(page)) return;
    const RECT cell = Grid().Cell(page);
    InvalidateRect(Window(), &cell, FALSE);
}

void CViewerMiniature::OnDraw(HDC dc) {
    if (!Document()) return;
    const MiniGrid grid = Grid();
    Document()->Thumbnails().ReleaseOutside(grid.PagesInView());
    const ScopedSelect font(dc, GetStockObject(DEFAULT_GUI_FONT));
    const ScopedSetting transparent(SetBkMode, dc, TRANSPARENT);
    for (const int page : grid.PagesInView().Pages()) {
        state_->RequestMini(page, Window());
        if (const RECT cell = grid.Cell(page); RectVisible(dc, &cell)) DrawCell(dc, page, cell);
    }
}

void CViewerMiniature::DrawCell(HDC dc, int page, const RECT& cell) const {
    if (page == state_->mini.selected) FillRect(dc, &cell, UniqueBrush(CreateSolidBrush(kSelectionColor)).get());
    if (PageCache& thumbnails = Document()->Thumbnails(); thumbnails.Collect(page)) {
        const RECT place = Grid().ThumbnailIn(cell, Document()->Link().RealSize(page, kThumbnailRatio));
        Rectangle(dc, place.left - 1, place.top - 1, place.right + 1, place.bottom + 1);
        thumbnails.Draw(page, dc, place, cell);
    }
    RECT label = MiniGrid::LabelIn(cell);
    DrawTextW(dc, std::to_wstring(page + 1).c_str(), -1, &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
