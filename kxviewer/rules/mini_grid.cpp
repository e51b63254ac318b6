#include "kxviewer/rules/mini_grid.h"

namespace {

constexpr int kSideMargin = 10;
constexpr int kTopMargin = 4;
constexpr int kLabelHeight = 20;

}  // namespace

SIZE MiniGrid::CellSize() const {
    return {state_.thumbWidth + 2 * kSideMargin, state_.thumbHeight + kTopMargin + kLabelHeight};
}

PageRange MiniGrid::PagesInView() const {
    const bool partOfAnother = window_.cy % CellSize().cy > kTopMargin;
    return {state_.first, std::min(state_.pageCount, state_.first + state_.cols * (RowsInView() + partOfAnother))};
}

RECT MiniGrid::Cell(int page) const {
    const SIZE size = CellSize();
    const int left = page % state_.cols * size.cx;
    const int top = (page / state_.cols - FirstRow()) * size.cy;
    return {left, top, left + size.cx, top + size.cy};
}

RECT MiniGrid::ThumbnailIn(const RECT& cell, SIZE thumbnail) const {
    const int left = cell.left + kSideMargin + (state_.thumbWidth - thumbnail.cx) / 2;
    const int top = cell.top + kTopMargin + (state_.thumbHeight - thumbnail.cy) / 2;
    return {left, top, left + thumbnail.cx, top + thumbnail.cy};
}

RECT MiniGrid::LabelIn(const RECT& cell) {
    return {cell.left, cell.bottom - kLabelHeight, cell.right, cell.bottom};
}

int MiniGrid::PageAt(POINT point) const {
    const int column = point.x / CellSize().cx;
    const int page = state_.first + point.y / CellSize().cy * state_.cols + column;
    return column < state_.cols && page < state_.pageCount ? page : kNoPage;
}

void MiniGrid::FitColumns() {
    state_.cols = std::max<int>(1, window_.cx / CellSize().cx);
    ScrollToRow(FirstRow());
}

void MiniGrid::ShowSelected() {
    // A page further right in the last row brings the next row into view as well.
    const int rowToSee = (state_.selected + state_.cols - 1) / state_.cols;
    ScrollToRow(std::min(std::max(FirstRow(), rowToSee + 1 - RowsInView()), state_.selected / state_.cols));
}

void MiniGrid::Scroll(int code, int trackPosition) {
    const int lastFull = Rows() - RowsInView();
    switch (code) {
        case SB_LINEUP:
            return ScrollToRow(FirstRow() - 1);
        case SB_LINEDOWN:
            return ScrollToRow(std::min(FirstRow() + 1, lastFull));
        case SB_PAGEUP:
            return ScrollToRow(FirstRow() - RowsInView());
        case SB_PAGEDOWN:
            return ScrollToRow(std::min(FirstRow() + RowsInView(), lastFull));
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            return ScrollToRow(trackPosition);
        case SB_TOP:
            return ScrollToRow(0);
        case SB_BOTTOM:
            return ScrollToRow(lastFull);
    }
}

void MiniGrid::ScrollToRow(int row) {
    // The range of the scroll bar includes its maximum, the number of rows: one empty row can come into view.
    state_.first = state_.cols * std::max(0, std::min(row, Rows() - RowsInView() + 1));
}
