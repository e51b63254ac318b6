// The grid of thumbnails: its cells, and how it scrolls by rows. Pixels of the client area; pages count from 0.
#pragma once

#include "kxviewer/rules/page_stack.h"

constexpr int kThumbnailRatio = 12;

// All zero without a document.
struct MiniState {
    int pageCount = 0;
    int cols = 0;
    int selected = 0;
    int first = 0;  // at the start of a row
    int thumbWidth = 0;
    int thumbHeight = 0;
};

// The state of a document in a window of a given size.
class MiniGrid {
public:
    MiniGrid(MiniState& state, SIZE window) : state_(state), window_(window) {}

    int Rows() const { return (state_.pageCount + state_.cols - 1) / state_.cols; }
    // The rows that are seen whole, but at least one.
    int RowsInView() const { return std::max<int>(1, window_.cy / CellSize().cy); }
    int FirstRow() const { return state_.first / state_.cols; }
    PageRange PagesInView() const;

    RECT Cell(int page) const;
    RECT ThumbnailIn(const RECT& cell, SIZE thumbnail) const;
    static RECT LabelIn(const RECT& cell);
    // kNoPage when there is none.
    int PageAt(POINT point) const;

    void FitColumns();
    void ShowSelected();
    void Scroll(int code, int trackPosition);

private:
    SIZE CellSize() const;
    void ScrollToRow(int row);

    MiniState& state_;
    SIZE window_;
};
