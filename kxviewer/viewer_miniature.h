// The thumbnail control: the pages of a viewer's document as a grid of small pictures.
#pragma once

#include "kxviewer/viewer_pane.h"
#include "platform/com/control/control.h"

class CViewerMiniature : public DualControl<IViewerMiniature>, public ViewerPane {
public:
    using Own = OwnObject<CViewerMiniature, IViewerMiniature>;

    CViewerMiniature();

    STDMETHODIMP Refresh() override;
    STDMETHODIMP get_mini_width(LONG* width) override { return Answer(width, &MiniState::thumbWidth); }
    STDMETHODIMP get_mini_height(LONG* height) override { return Answer(height, &MiniState::thumbHeight); }
    STDMETHODIMP get_mini_cols(LONG* cols) override { return Answer(cols, &MiniState::cols); }
    STDMETHODIMP get_mini_cur_page(LONG* page) override { return Answer(page, &MiniState::first, 1); }
    STDMETHODIMP get_mini_sel_page(LONG* page) override { return Answer(page, &MiniState::selected, 1); }
    STDMETHODIMP get_Interf(IViewerMiniature** self) override;

private:
    HRESULT Answer(LONG* out, int MiniState::*field, int countedFrom = 0) const;
    // Only with a document.
    MiniGrid Grid() const { return {state_->mini, ClientSize()}; }
    void Show() const;

    void OnLeave() override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize();
    void OnVScroll(int code);
    void OnLButtonDown(POINT point);
    void OnPageReady(int page) const;
    void OnDraw(HDC dc) override;
    void DrawCell(HDC dc, int page, const RECT& cell) const;

    Own own_{this};
};
