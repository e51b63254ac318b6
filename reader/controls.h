// The three controls of the viewer library as the reader hosts them: called by dispatch identifier, with their events
// posted to the window that holds them.
#pragma once

#include <olectl.h>

#include "api/kxviewer.h"
#include "platform/com/automation.h"
#include "platform/com/control_site.h"
#include "platform/com/event_sink.h"
#include "reader/messages.h"

class PostingSink : public EventSink {
public:
    explicit PostingSink(HWND owner) : owner_(owner) {}

protected:
    ~PostingSink() = default;
    void Post(UINT message, LPARAM lParam = 0) const { PostMessageW(owner_, message, 0, lParam); }

private:
    HWND owner_;
};

class CViewerCtrlEvents final : public PostingSink {
public:
    using PostingSink::PostingSink;

private:
    void OnEvent(DISPID event, const Arguments& arguments) override;
    void OnCurPageChanged() const { Post(CURPAGE_CHANGED); }
    void OnRatioChanged() const { Post(RATIO_CHANGED); }
};

class CViewerMiniatureEvents final : public PostingSink {
public:
    using PostingSink::PostingSink;

private:
    void OnEvent(DISPID event, const Arguments& arguments) override;
    void OnColsChanged() const { Post(COLS_CHANGED); }
    void OnSelChanged() const { Post(SEL_CHANGED); }
};

class CViewerBMEvents final : public PostingSink {
public:
    using PostingSink::PostingSink;

    // Each event overwrites it.
    const BookMarkSelInfo& Selection() const { return selection_; }

private:
    void OnEvent(DISPID event, const Arguments& arguments) override;
    void OnSelChanged(std::wstring_view lab, long page, double rTop);

    BookMarkSelInfo selection_{};
};

// The constructors and all calls throw ComError.
class HostedControl : public ControlSite, public Automation {
public:
    void SetBackColor(COLORREF colour) const { Put(DISPID_BACKCOLOR, static_cast<long>(colour)); }

protected:
    HostedControl(REFCLSID classId, HWND parent, UINT childId);
};

class CViewerCtrl : public HostedControl {
public:
    explicit CViewerCtrl(HWND frame);

    // Null without a document.
    ComPtr<IDispatch> GetDoc() const { return Get(DISPID_VIEWER_DOC).AsDispatch(); }
    long GetPageCount() const;
    long GetViewRatio() const { return Get(DISPID_VIEWER_VIEW_RATIO).AsLong(); }
    long GetCurrentPage() const { return Get(DISPID_VIEWER_CURRENT_PAGE).AsLong(); }
    std::wstring GetSelectedText() const { return Get(DISPID_VIEWER_SELECTED_TEXT).AsString(); }
    // Null unlinks.
    void SetMiniatureWnd(IDispatch* control) const { Put(DISPID_VIEWER_MINIATURE_WND, control); }
    void SetBookMarkWnd(IDispatch* control) const { Put(DISPID_VIEWER_BOOKMARK_WND, control); }

private:
    CViewerCtrlEvents events_;
};

class CViewerMiniature : public HostedControl {
public:
    explicit CViewerMiniature(HWND pane);

private:
    CViewerMiniatureEvents events_;
};

class CViewerBM : public HostedControl {
public:
    explicit CViewerBM(HWND pane);

    const BookMarkSelInfo& Selection() const { return events_.Selection(); }

private:
    CViewerBMEvents events_;
};

// Tells the user that the viewer library cannot be used.
void ReportMissingViewer(HWND owner);
