// The picture in a viewer control's window: the pages in their layout, and what the mouse and a search do to them.
// It fires no events, so nothing changes under its hands.
#pragma once

#include "kxviewer/page_selection.h"
#include "kxviewer/rules/layouts.h"
#include "kxviewer/rules/search.h"
#include "kxviewer/view_state.h"

// How a search goes, as the window's thread sees it while the search runs on a thread of its own.
struct SearchPace {
    std::atomic<bool> stop = false;
    std::atomic<int> reached = kNoPage;  // the page being read
    std::function<void()> tick;          // about ten times a second
};

class PageView : Pinned {
public:
    explicit PageView(ViewState& state) : state_(state) {}

    void SetWindow(HWND window, SIZE client);
    void ForgetWindow() { window_ = nullptr; }
    // Starts afresh with the document of the state, or with none.
    void Restart();

    const CKXTheme& Theme() const { return *theme_; }

    // Calls one of the layout's operations, and shows the result.
    template <class Operation, class... Arguments>
    void Move(Operation operation, Arguments&&... arguments) {
        (theme_->*operation)(std::forward<Arguments>(arguments)...);
        Show();
    }

    int Ratio() const { return view_.ratio; }
    void SetRatio(int ratio);
    KXVIEW_AUTOMODE AutoMode() const { return autoMode_; }
    void AutoFit(KXVIEW_AUTOMODE mode);
    KXVIEW_STYLE Style() const { return theme_ == &single_ ? VIEW_SINGLE : VIEW_SEQUENCE; }
    void SetStyle(KXVIEW_STYLE style);

    void Draw(HDC dc);
    void OnPageReady(int page) const;

    void OnLButtonDown(POINT client);
    void MouseMove(POINT client, KXVIEW_TOOL tool);
    void EndDrag();

    const PageSelection& Selection() const { return selection_; }
    // Highlights the next hit, scrolls to it, and answers its page or kNoPage. The window's messages are answered
    // meanwhile. A search that is stopped finds nothing and moves nothing.
    int Find(const TextSearch::Query& query, SearchPace& pace);

private:
    struct Press {
        POINT client;
        POINT scroll;
    };

    void Show() const;
    void Invalidate() const;
    void RequestPages();
    void SelectTo(POINT client);
    void ShowHit(const TextSearch::Hit& hit, std::span<const ViewObjInfo> records);

    ViewState& state_;
    HWND window_ = nullptr;
    Viewport view_;
    CKXTheme single_{view_};
    CKXThemeSeq sequence_{view_};
    CKXTheme* theme_ = &sequence_;
    KXVIEW_AUTOMODE autoMode_ = AUTO_VIEW_NONE;
    SIZE largestPage_{};  // at natural size
    std::optional<Press> press_;
    PageSelection selection_;
    TextSearch search_;
};
