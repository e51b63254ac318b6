// Where the pages appear in the window, and how the view moves over them.
#pragma once

#include "api/kxviewer.h"
#include "kxviewer/rules/page_stack.h"

constexpr int kMinRatio = 10;
constexpr int kNaturalRatio = 100;
constexpr int kMaxRatio = 400;

// The ratio at which the largest page, given at natural size, fits the window. Other modes keep the current ratio.
int FitRatio(KXVIEW_AUTOMODE mode, SIZE window, SIZE largestPage, int currentRatio);

// What the two layouts share, so that switching between them keeps the position.
struct Viewport {
    PageStack pages;
    int ratio = kNaturalRatio;
    POINT scroll{};  // the top left corner of the view in the scrollable area
    SIZE size{};
};

struct PageHit {
    int page;       // the page count when there is none
    POINT point{};  // from the top left corner of the page
    bool inside = false;
};

// The layout VIEW_SINGLE: only the current page is seen, although scrolling spans them all.
class CKXTheme {
public:
    explicit CKXTheme(Viewport& view) : view_(view), pages_(view.pages) {}
    virtual ~CKXTheme() = default;

    // kNoPage when there is none.
    virtual int GetCurPage() const;
    virtual bool IsLast() const;
    bool IsFirst() const;

    // The size of the scrollable area.
    virtual SIZE Extent() const;
    virtual PageRange PagesInView() const;
    // Where a page that is in view lies in the window.
    RECT Place(int page) const;
    PageHit HitTest(POINT client) const;

    // Each of the following leaves the view inside the scrollable area.
    void ScrollTo(POINT position);
    // After a change of the view's size or of the layout.
    void Layout() { ScrollTo(view_.scroll); }
    void GotoPage(int page);
    void GotoPosition(int page, int offset);
    // Takes the pages as they are at the new ratio.
    void SetRatio(int ratio, PageStack pages);
    void OnHScroll(int code, int trackPosition);
    void VScroll(int code, int trackPosition);
    void OnMouseWheel(int distance);

protected:
    virtual int WindowTopOf(int page) const;
    virtual int PageAt(int clientY) const;
    virtual int ScrollTopFor(int page, int offset) const;

    Viewport& view_;
    const PageStack& pages_;

private:
    int CurrentPageAt(int scrollTop) const;
};

// The layout VIEW_SEQUENCE: every page that is in view is seen.
class CKXThemeSeq : public CKXTheme {
public:
    using CKXTheme::CKXTheme;

    int GetCurPage() const override;
    bool IsLast() const override;
    SIZE Extent() const override;
    PageRange PagesInView() const override;

private:
    int WindowTopOf(int page) const override { return pages_.Top(page) - view_.scroll.y; }
    int PageAt(int clientY) const override;
    int ScrollTopFor(int page, int offset) const override { return pages_.Top(page) + offset; }
};
