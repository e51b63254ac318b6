// ViewOVD.dll: the format engine for OVDF documents.
#include "viewovd/dialogs/config_dialog.h"
#include "viewovd/dialogs/properties_dialog.h"
#include "viewovd/document.h"
#include "viewovd/geometry.h"
#include "viewovd/print/job.h"

namespace {

// The handle test: null for a handle that cannot be an address.
ViewDocRecord* DocumentOf(ViewHandle handle) {
    constexpr uintptr_t kAddressBits = 0x7FFF0000;
    return reinterpret_cast<uintptr_t>(handle) & kAddressBits ? static_cast<ViewDocRecord*>(handle) : nullptr;
}

template <class Body>
int WithDocument(ViewHandle handle, Body body) {
    ViewDocRecord* doc = DocumentOf(handle);
    return doc ? Guarded(VR_FAILED, [&] { return body(*doc); }) : VR_BADHANDLE;
}

template <class Open>
int OpenDocument(ViewHandle* out, Open open) {
    if (!out) return VR_FAILED;
    *out = nullptr;
    return Guarded(VR_FAILED, [&] {
        auto* doc = new ViewDocRecord;
        *out = doc;
        return open(*doc) ? VR_OK : VR_FAILED;
    });
}

// The body tells whether it has filled the output.
template <class Body>
int Measure(ViewHandle handle, int page, const int* out, Body body) {
    return WithDocument(handle, [&](const ViewDocRecord& doc) {
        const KXPPageInfo* info = doc.PageInfo(page);
        return info && out && body(*info) ? VR_OK : VR_FAILED;
    });
}

int Convert(Conversion conversion, ViewHandle handle, int page, const int dpi[2], int zoom,
            std::initializer_list<int> values, int* out) {
    return Measure(handle, page, out, [&](const KXPPageInfo& info) {
        return dpi && ConvertCoordinates(conversion, info, dpi, zoom, values, out);
    });
}

}  // namespace

int WINAPI LibInit(ViewEngineInfo* info) {
    if (info) *info = kEngineInfo;
    return Guarded(VR_OK, [] {
        LoadImageKit();
        LoadRasterEngines();
        return VR_OK;
    });
}

int WINAPI LibUninit() {
    FreeImageKit();
    FreeRasterEngines();
    return VR_OK;
}

int WINAPI ViewGetFilter(char* filter, int* length, char* extension) {
    static constexpr char kFilter[] = "OVDF File\0*.OVDF";
    static constexpr char kExtension[] = "*.OVDF";
    if (filter) std::memcpy(filter, kFilter, sizeof kFilter);
    if (length) *length = sizeof kFilter;
    if (extension) std::memcpy(extension, kExtension, sizeof kExtension);
    return VR_OK;
}

// ---- Opening and closing

int WINAPI ViewIsValid(const char* path) {
    return Guarded(false, [&] { return path && IsDocumentFile(path); });
}

int WINAPI ViewOpen(const char* path, const char*, ViewHandle* out) {
    return OpenDocument(out, [&](ViewDocRecord& doc) { return doc.OpenFile(path); });
}

int WINAPI ViewOpenStream(IStream* stream, const char*, ViewHandle* out) {
    return OpenDocument(out, [&](ViewDocRecord& doc) { return doc.OpenStream(stream); });
}

int WINAPI ViewClose(ViewHandle handle) {
    const std::unique_ptr<ViewDocRecord> doc(DocumentOf(handle));
    return doc ? VR_OK : VR_BADHANDLE;
}

// ---- Geometry

int WINAPI ViewGetPageCount(ViewHandle handle) {
    return WithDocument(handle, [](const ViewDocRecord& doc) { return doc.PageCount(); });
}

int WINAPI ViewGetPageSize(ViewHandle handle, int page, int out[2]) {
    return Measure(handle, page, out, [&](const KXPPageInfo& info) {
        out[0] = info.width;
        out[1] = info.height;
        return true;
    });
}

int WINAPI ViewGetPageRealSize(ViewHandle handle, int page, int zoom, const int dpi[2], int out[2]) {
    int size[2];
    const int result = ViewGetPageSize(handle, page, size);
    return result == VR_OK ? ViewToRealPoint(handle, page, dpi, zoom, size[0], size[1], out) : result;
}

int WINAPI ViewToRealPoint(ViewHandle handle, int page, const int dpi[2], int zoom, int x, int y, int out[2]) {
    return Convert(Conversion::ToDevice, handle, page, dpi, zoom, {x, y}, out);
}

int WINAPI ViewToUserPoint(ViewHandle handle, int page, const int dpi[2], int zoom, int x, int y, int out[2]) {
    return Convert(Conversion::ToPage, handle, page, dpi, zoom, {x, y}, out);
}

int WINAPI ViewToRealRect(ViewHandle handle, int page, const int dpi[2], int zoom, int left, int top, int right,
                          int bottom, int out[4]) {
    return Convert(Conversion::ToDevice, handle, page, dpi, zoom, {left, top, right, bottom}, out);
}

int WINAPI ViewToUserRect(ViewHandle handle, int page, const int dpi[2], int zoom, int left, int top, int right,
                          int bottom, int out[4]) {
    return Convert(Conversion::ToPage, handle, page, dpi, zoom, {left, top, right, bottom}, out);
}

// ---- Pages

int WINAPI ViewPageStart(ViewHandle handle, int page) {
    return WithDocument(handle, [&](ViewDocRecord& doc) { return doc.StartPage(page); });
}

int WINAPI ViewPageRender(ViewHandle handle, int page, int zoom, const ViewRenderParams* params) {
    return WithDocument(handle,
                        [&](ViewDocRecord& doc) { return params ? doc.RenderPage(page, zoom, *params) : VR_FAILED; });
}

int WINAPI ViewPageEnd(ViewHandle handle, int page) {
    return WithDocument(handle, [&](ViewDocRecord& doc) {
        doc.EndPage(page);
        return VR_OK;
    });
}

int WINAPI ViewPageGetObjInfos(ViewHandle handle, int page, int kind, ViewObjInfo* buffer, int capacity) {
    ViewDocRecord* doc = DocumentOf(handle);
    if (!doc || kind != OBJINFO_TEXT || (buffer && capacity <= 0)) return 0;
    return Guarded(0, [&] { return buffer ? doc->FillText(page, {buffer, buffer + capacity}) : doc->CountText(page); });
}

int WINAPI ViewSetQuality(ViewHandle handle, int quality) {
    return WithDocument(handle, [&](ViewDocRecord& doc) {
        doc.SetRasterEngine(quality == 0 ? RasterEngine::Gdi : RasterEngine::Vector);
        return VR_OK;
    });
}

int WINAPI ViewClip(ViewHandle handle, const RECT* window) {
    return WithDocument(handle, [&](ViewDocRecord& doc) { return doc.SetClipWindow(window); });
}

// ---- Dialogs

int WINAPI ViewDocProp(ViewHandle handle, HWND parent) {
    return WithDocument(handle, [&](const ViewDocRecord& doc) { return ViewDocPropDialog(doc, parent); });
}

int WINAPI ViewConfig(HWND parent) {
    const auto choice = ViewConfigDialog(parent, g_engineChoice);
    return choice && g_engineChoice.exchange(*choice) != *choice ? 0 : 1;
}

int WINAPI ViewPrint(ViewHandle handle, HWND parent, int currentPage) {
    return WithDocument(handle, [&](ViewDocRecord& doc) { return ViewPrintJob(doc, parent, currentPage); });
}
