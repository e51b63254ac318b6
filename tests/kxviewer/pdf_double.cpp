#include "tests/kxviewer/pdf_double.h"

#include <objidl.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/win/gdi.h"
#include "platform/win/text.h"

namespace {

PdfProbe g_probe;

struct Page {
    int width = 0;
    int height = 0;
    std::string text;
};

struct Bookmark {
    int depth = 0;
    int page = 0;
    double top = 0;
    std::string label;
};

struct Document {
    std::string password;
    std::vector<Page> pages;
    std::vector<Bookmark> bookmarks;
    bool circle = false;
    DWORD slowMs = 0;
    int quality = 0;
    std::atomic<int> callers = 0;
};

Document& DocumentOf(ViewHandle handle) {
    return *static_cast<Document*>(handle);
}

// Notes it when two threads work on the pages of one document at once.
class PageWork : Pinned {
public:
    explicit PageWork(ViewHandle handle) : document(DocumentOf(handle)) {
        if (++document.callers > 1) ++g_probe.overlappingCalls;
    }
    ~PageWork() { --document.callers; }

    Document& document;
};

void ReadLine(Document& document, const std::string& text) {
    std::istringstream line(text);
    std::string word;
    line >> word;
    if (word == "password") line >> document.password;
    if (word == "circle") document.circle = true;
    if (word == "slow") line >> document.slowMs;
    if (word == "page") {
        Page& page = document.pages.emplace_back();
        std::getline(line >> page.width >> page.height >> std::ws, page.text);
    }
    if (word == "bookmark") {
        Bookmark& bookmark = document.bookmarks.emplace_back();
        std::getline(line >> bookmark.depth >> bookmark.page >> bookmark.top >> std::ws, bookmark.label);
    }
}

int Open(std::istream&& content, const char* password, ViewHandle* out) {
    Document& document = DocumentOf(*out = new Document);
    ++g_probe.openDocuments;
    for (std::string line; std::getline(content, line);) {
        ReadLine(document, line);
    }
    if (document.password.empty()) return VR_OK;
    return !password ? VR_PASSWORD : document.password == password ? VR_OK : VR_FAILED;
}

std::vector<ViewObjInfo> RecordsOf(const Page& page) {
    std::vector<ViewObjInfo> records;
    int line = 0;
    int column = 0;
    for (const char unit : page.text) {
        if (unit == '|') {
            records.insert(records.end(), 2, ViewObjInfo(records.back()));
            records.end()[-2].ch = '\r';
            records.end()[-1].ch = '\n';
            ++line;
            column = 0;
        } else {
            const RECT cell = CharacterCell(line, column++);
            records.push_back({0, unit, cell.left, cell.top, int16_t(Width(cell)), int16_t(Height(cell))});
        }
    }
    return records;
}

int Scale(std::initializer_list<int> values, int numerator, int denominator, int* out) {
    std::ranges::transform(values, out, [&](int64_t value) { return value * numerator / denominator; });
    return VR_OK;
}

}  // namespace

PdfProbe* WINAPI GetPdfProbe() {
    return &g_probe;
}

int WINAPI LibInit(ViewEngineInfo*) {
    return ++g_probe.inits;
}

int WINAPI LibUninit() {
    return ++g_probe.uninits;
}

int WINAPI ViewIsValid(const char* path) {
    std::string word;
    return std::ifstream(path) >> word && word == "%PDF";
}

int WINAPI ViewOpen(const char* path, const char* password, ViewHandle* out) {
    return Open(std::ifstream(path), password, out);
}

int WINAPI ViewOpenStream(IStream* stream, const char* password, ViewHandle* out) {
    ULARGE_INTEGER position{};
    stream->Seek({}, STREAM_SEEK_CUR, &position);
    if (position.QuadPart != 4) return VR_FAILED;
    char content[1024];
    ULONG size = 0;
    stream->Read(content, sizeof content, &size);
    return Open(std::istringstream(std::string(content, size)), password, out);
}

int WINAPI ViewClose(ViewHandle handle) {
    delete &DocumentOf(handle);
    --g_probe.openDocuments;
    return VR_OK;
}

int WINAPI ViewGetPageCount(ViewHandle handle) {
    return DocumentOf(handle).pages.size();
}

int WINAPI ViewGetPageSize(ViewHandle handle, int page, int out[2]) {
    return ViewGetPageRealSize(handle, page, 100, nullptr, out);
}

int WINAPI ViewGetPageRealSize(ViewHandle handle, int page, int zoom, const int[2], int out[2]) {
    const Page& found = DocumentOf(handle).pages.at(page);
    return Scale({found.width, found.height}, zoom, 100, out);
}

int WINAPI ViewToRealPoint(ViewHandle, int, const int[2], int zoom, int x, int y, int out[2]) {
    return Scale({x, y}, zoom, 100, out);
}

int WINAPI ViewToUserPoint(ViewHandle, int, const int dpi[2], int zoom, int x, int y, int out[2]) {
    return Scale({x, y}, 100 * kScreenDpi, zoom * dpi[0], out);
}

int WINAPI ViewToRealRect(ViewHandle, int, const int[2], int zoom, int left, int top, int right, int bottom,
                          int out[4]) {
    return Scale({left, top, right, bottom}, zoom, 100, out);
}

int WINAPI ViewClip(ViewHandle, const RECT*) {
    return VR_OK;
}

int WINAPI ViewSetQuality(ViewHandle handle, int quality) {
    PageWork(handle).document.quality = quality;
    return VR_OK;
}

int WINAPI ViewPageStart(ViewHandle handle, int) {
    const PageWork work(handle);
    return VR_OK;
}

int WINAPI ViewPageEnd(ViewHandle, int) {
    ++g_probe.endedPages;
    return VR_OK;
}

int WINAPI ViewPageRender(ViewHandle handle, int page, int zoom, const ViewRenderParams* params) {
    const PageWork work(handle);
    g_probe.lastDpiY = static_cast<const ViewDeviceRenderParams*>(params)->dpiY;
    ++g_probe.renderings;
    for (; g_probe.endlessRendering; Sleep(1)) {
        if (!params->abort(params->user)) continue;
        ++g_probe.abortedRenderings;
        return VR_OK;
    }
    int size[2];
    ViewGetPageRealSize(handle, page, zoom, nullptr, size);
    const RECT all{0, 0, size[0], size[1]};
    FillRect(params->hdc, &all, UniqueBrush(CreateSolidBrush(PageColour(page, zoom, work.document.quality))).get());
    return VR_OK;
}

int WINAPI ViewPageGetObjInfos(ViewHandle handle, int page, int, ViewObjInfo* buffer, int capacity) {
    const PageWork work(handle);
    if (!buffer) Sleep(work.document.slowMs);
    const std::vector<ViewObjInfo> records = RecordsOf(work.document.pages.at(page));
    if (buffer) std::copy_n(records.begin(), std::min<int>(capacity, records.size()), buffer);
    return records.size();
}

int WINAPI ViewPrint(ViewHandle, HWND parent, int currentPage) {
    g_probe.onPrint(parent, currentPage);
    return VR_OK;
}

int WINAPI ViewConfig(HWND parent) {
    g_probe.configParent = parent;
    return 1;
}

int WINAPI ViewBMGet(ViewHandle handle, ViewBMItem item, int relation, ViewBMItem* out) {
    Document& document = DocumentOf(handle);
    Bookmark* const first = document.bookmarks.data();
    Bookmark* const end = first + document.bookmarks.size();
    *out = first;
    if (auto* const from = static_cast<Bookmark*>(item)) {
        const int depth = from->depth + (relation == BM_CHILD);
        Bookmark* const next = std::find_if(from + 1, end, [&](const Bookmark& each) { return each.depth <= depth; });
        *out = next != end && next->depth == depth ? next : document.circle && depth == 0 ? first : nullptr;
    }
    return VR_OK;
}

int WINAPI ViewBMGetInfo(ViewHandle, ViewBMItem item, char label[kBookmarkLabelSize], int* page, double* top) {
    const Bookmark& bookmark = *static_cast<Bookmark*>(item);
    AnsiCopy({label, kBookmarkLabelSize}, bookmark.label);
    *page = bookmark.page;
    *top = bookmark.top;
    return VR_OK;
}
