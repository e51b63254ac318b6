// The third layer of a control: its picture, in its window, on a container's device context, or as data.
#pragma once

#include "platform/com/control/in_place_object.h"

class ViewObject : public WithInterfaces<InPlaceObject, IViewObject2, IDataObject> {
public:
    STDMETHODIMP Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, const RECTL* bounds, const RECTL*,
                      BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) override;
    STDMETHODIMP GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE**) override { return E_NOTIMPL; }
    STDMETHODIMP Freeze(DWORD, LONG, void*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP Unfreeze(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) override;
    STDMETHODIMP GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) override;
    STDMETHODIMP GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* extent) override;

    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* cookie) override;
    STDMETHODIMP DUnadvise(DWORD cookie) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA** connections) override;

protected:
    using WithInterfaces::WithInterfaces;

    // Draws over the background, in client coordinates. It goes to a buffer, so it cannot flicker.
    virtual void OnDraw(HDC) {}
    // The picture is out; from here on events may be fired.
    virtual void OnDrawn() {}
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    COLORREF Background() const;
    // Repaints, and tells those who keep a picture of the control.
    void ReportViewChanged();

    SIZEL extent_{5080, 5080};  // HIMETRIC
    OLE_COLOR backColor_ = class_.backColor;

private:
    void Paint();
    void DrawBuffered(const RECT& area, HDC target, const RECT& bounds);
    RECT WholePicture() const;
    IDataAdviseHolder& DataWatchers();

    ComPtr<IAdviseSink> viewWatcher_;
    DWORD viewWatcherFlags_ = 0;
    ComPtr<IDataAdviseHolder> dataWatchers_;
};
