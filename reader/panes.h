// The two docking panes: thumbnails and bookmarks.
#pragma once

#include "platform/ui/frame_site.h"
#include "platform/ui/panes/pane.h"
#include "reader/controls.h"

// Shows one control inside a thin frame.
class ControlPane : public Pane {
protected:
    ControlPane(FrameSite& frame, UINT id, UINT title, Image icon);

    virtual HostedControl& Hosted() = 0;
    void TellFrame(UINT message, WPARAM wParam, LPARAM lParam) const;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    FrameSite& frame_;

private:
    void Paint(HDC dc) override;
};

class CWorkSpaceBar : public ControlPane {
public:
    CWorkSpaceBar(FrameSite& frame, Image icon);
    ~CWorkSpaceBar() override { Destroy(); }

    CViewerMiniature& Hosted() override { return miniature_; }

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnKey(WPARAM key) const;
    void OnWheel(int delta);

    CViewerMiniature miniature_;
    int wheelRest_ = 0;
};

class CWorkSpaceBar2 : public ControlPane {
public:
    CWorkSpaceBar2(FrameSite& frame, Image icon);
    ~CWorkSpaceBar2() override { Destroy(); }

    CViewerBM& Hosted() override { return bookmarks_; }

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    CViewerBM bookmarks_;
};
