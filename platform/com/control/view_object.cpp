#include "platform/com/control/view_object.h"

#include <olectl.h>

#include "platform/win/gdi.h"

namespace {

constexpr int kHimetricPerInch = 2540;

using UniqueMetafile = Unique<HMETAFILE, DeleteMetaFile>;

HGLOBAL WrapAsPicture(UniqueMetafile metafile, SIZEL extent) {
    UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT)));
    if (!metafile || !memory) throw ComError(STG_E_MEDIUMFULL);
    *static_cast<METAFILEPICT*>(GlobalLock(memory.get())) = {MM_ANISOTROPIC, extent.cx, extent.cy, metafile.release()};
    GlobalUnlock(memory.get());
    return memory.release();
}

}  // namespace

LRESULT ViewObject::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ERASEBKGND) return TRUE;
    if (message != WM_PAINT) return InPlaceObject::OnMessage(message, wParam, lParam);
    Paint();
    OnDrawn();
    return 0;
}

void ViewObject::Paint() {
    PAINTSTRUCT paint;
    const HDC dc = BeginPaint(Window(), &paint);
    const ScopeExit end([&] { EndPaint(Window(), &paint); });
    DrawBuffered(paint.rcPaint, dc, paint.rcPaint);
}

void ViewObject::DrawBuffered(const RECT& area, HDC target, const RECT& bounds) {
    const UniqueBitmap bitmap = CreateRgbBitmap(Width(area), Height(area));
    if (!bitmap) return;
    const BitmapDC buffer(bitmap.get());
    SetWindowOrgEx(buffer, area.left, area.top, nullptr);
    FillRect(buffer, &area, UniqueBrush(CreateSolidBrush(Background())).get());
    OnDraw(buffer);
    StretchBlt(target, bounds.left, bounds.top, Width(bounds), Height(bounds), buffer, area.left, area.top, Width(area),
               Height(area), SRCCOPY);
}

RECT ViewObject::WholePicture() const {
    if (RECT window; Window() && GetWindowRect(Window(), &window)) return {0, 0, Width(window), Height(window)};
    const WindowDC screen;
    return {0, 0, MulDiv(extent_.cx, GetDeviceCaps(screen, LOGPIXELSX), kHimetricPerInch),
            MulDiv(extent_.cy, GetDeviceCaps(screen, LOGPIXELSY), kHimetricPerInch)};
}

COLORREF ViewObject::Background() const {
    COLORREF colour;
    return SUCCEEDED(OleTranslateColor(backColor_, nullptr, &colour)) ? colour : GetSysColor(COLOR_WINDOW);
}

void ViewObject::ReportViewChanged() {
    Invalidate();
    if (const auto watcher = viewWatcher_) {
        if (viewWatcherFlags_ & ADVF_ONLYONCE) viewWatcher_ = nullptr;
        watcher->OnViewChange(DVASPECT_CONTENT, -1);
    }
    if (dataWatchers_) dataWatchers_->SendOnDataChange(this, 0, 0);
}

HRESULT ViewObject::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, const RECTL* bounds, const RECTL*,
                         BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    if (aspect != DVASPECT_CONTENT && aspect != DVASPECT_DOCPRINT) return DV_E_DVASPECT;
    if (!bounds) return E_INVALIDARG;
    return ComGuarded([&] {
        const auto alive = KeepAlive();
        DrawBuffered(WholePicture(), dc, {bounds->left, bounds->top, bounds->right, bounds->bottom});
        OnDrawn();
    });
}

HRESULT ViewObject::SetAdvise(DWORD, DWORD flags, IAdviseSink* sink) {
    viewWatcher_ = sink;
    viewWatcherFlags_ = flags;
    if (sink && (flags & ADVF_PRIMEFIRST)) ReportViewChanged();
    return S_OK;
}

HRESULT ViewObject::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    if (aspects) *aspects = DVASPECT_CONTENT;
    if (flags) *flags = viewWatcherFlags_;
    if (sink) *sink = ComPtr(viewWatcher_).Detach();
    return S_OK;
}

HRESULT ViewObject::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* extent) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    return ComAnswer(extent, [&] { return extent_; });
}

HRESULT ViewObject::QueryGetData(FORMATETC* format) {
    if (!format) return E_POINTER;
    return format->cfFormat == CF_METAFILEPICT && (format->tymed & TYMED_MFPICT) ? S_OK : DV_E_FORMATETC;
}

HRESULT ViewObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
    return ComAnswer(medium, [&] {
        ThrowIfFailed(QueryGetData(format));
        const RECT picture = WholePicture();
        const HDC recorder = CreateMetaFileW(nullptr);
        SetWindowOrgEx(recorder, 0, 0, nullptr);
        SetWindowExtEx(recorder, picture.right, picture.bottom, nullptr);
        const HRESULT drawn = ComGuarded([&] { DrawBuffered(picture, recorder, picture); });
        UniqueMetafile metafile(CloseMetaFile(recorder));
        ThrowIfFailed(drawn);
        return STGMEDIUM{.tymed = TYMED_MFPICT, .hMetaFilePict = WrapAsPicture(std::move(metafile), extent_)};
    });
}

IDataAdviseHolder& ViewObject::DataWatchers() {
    if (!dataWatchers_) ThrowIfFailed(CreateDataAdviseHolder(dataWatchers_.Receive()));
    return *dataWatchers_;
}

HRESULT ViewObject::DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink, DWORD* cookie) {
    return ComGuarded([&] { return DataWatchers().Advise(this, format, flags, sink, cookie); });
}

HRESULT ViewObject::DUnadvise(DWORD cookie) {
    return ComGuarded([&] { return DataWatchers().Unadvise(cookie); });
}

HRESULT ViewObject::EnumDAdvise(IEnumSTATDATA** connections) {
    return ComGuarded([&] { return DataWatchers().EnumAdvise(connections); });
}
