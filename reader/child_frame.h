// A document window: one viewer control, and the commands that steer it.
#pragma once

#include "platform/ui/documents/document_area.h"
#include "reader/controls.h"

// Shared by all document windows, and not saved.
inline KXVIEW_QUALITY g_nViewQuality = QUALITY_BEST;

class CChildFrame : public DocumentWindow {
public:
    // Throws ComError when the control cannot be created.
    CChildFrame(FrameSite& frame, DocumentArea& area);
    ~CChildFrame() override { Destroy(); }

    const CViewerCtrl& Viewer() const { return viewer_; }
    void BindDocument(IDispatch* document, const std::wstring& title);
    void ApplyQuality() const;

    bool PreTranslate(const MSG& message) override;

private:
    void AddCommands();
    void AddViewerCommands();
    void ToggleAutoScroll();
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    FrameSite& frame_;
    CViewerCtrl viewer_;
    bool autoScrolling_ = false;
};
