// The second layer of a control: its window, and its activation inside the container's.
#pragma once

#include "platform/com/control/event_source.h"

class InPlaceObject : public WithInterfaces<EventSource, IOleInPlaceObject, IOleInPlaceActiveObject> {
public:
    STDMETHODIMP GetWindow(HWND* window) override;
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    STDMETHODIMP InPlaceDeactivate() override;
    STDMETHODIMP UIDeactivate() override;
    STDMETHODIMP SetObjectRects(const RECT* position, const RECT* clip) override;
    STDMETHODIMP ReactivateAndUndo() override { return INPLACE_E_NOTUNDOABLE; }

    STDMETHODIMP TranslateAccelerator(MSG* message) override;
    STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnDocWindowActivate(BOOL active) override { return active ? S_OK : UIDeactivate(); }
    STDMETHODIMP ResizeBorder(const RECT*, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

protected:
    using WithInterfaces::WithInterfaces;
    ~InPlaceObject();

    // Null unless the control is active.
    HWND Window() const { return window_; }
    SIZE ClientSize() const;
    void Invalidate() const;

    // The control stays alive for the length of the call.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Tells the container that the window, or a child of it, has gained or lost the focus.
    void ReportFocus(bool gained);
    // In the container's status bar, if it has one. An empty text gives the bar back to the container.
    void ShowStatusText(const std::wstring& text) const;

    // Both throw ComError.
    void InPlaceActivate();
    void UIActivate();

    ComPtr<IOleClientSite> site_;

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateWindowIn(HWND parent, const RECT& position);

    HWND window_ = nullptr;
    ComPtr<IOleInPlaceSite> activeSite_;  // set while the control is active in place
    bool uiActive_ = false;
};
