#include "kxviewer/doc_link.h"

#include <algorithm>

#include "platform/win/text.h"

namespace {

constexpr int kViewResolution[] = {kScreenDpi, kScreenDpi};
constexpr DWORD kPatienceMs = 250;

// The engine reads a page when it is first needed, on the render thread or the print thread. The host's stream may
// belong to the host's thread, and the host may go on to use it; so the engine gets a copy of its own.
ComPtr<IStream> CopyToMemory(IStream& source) {
    constexpr size_t kChunkSize = 64 * 1024;
    ComPtr<IStream> copy;
    ThrowIfFailed(CreateStreamOnHGlobal(nullptr, TRUE, copy.Receive()));
    // Only to save it from growing step by step.
    if (ULARGE_INTEGER size{}; SUCCEEDED(source.Seek({}, STREAM_SEEK_END, &size))) ThrowIfFailed(copy->SetSize(size));
    ThrowIfFailed(source.Seek({}, STREAM_SEEK_SET, nullptr));
    std::vector<char> chunk(kChunkSize);
    for (;;) {
        ULONG read = 0;
        ThrowIfFailed(source.Read(chunk.data(), chunk.size(), &read));
        if (read == 0) return copy;
        ThrowIfFailed(copy->Write(chunk.data(), read, nullptr));
    }
}

}  // namespace

ViewDocLink::PatientTurn::PatientTurn(ViewDocLink& link) : link_(link) {
    const DWORD start = GetTickCount();
    while (!link_.pageLock_.TryTake()) {
        if (GetTickCount() - start < kPatienceMs) {
            Sleep(1);
            continue;
        }
        urgent_ = true;
        ++link_.urgentTurns_;
        link_.pageLock_.Take();
        return;
    }
}

ViewDocLink::PatientTurn::~PatientTurn() {
    if (urgent_) --link_.urgentTurns_;
    link_.pageLock_.Give();
}

int ViewDocLink::OpenEnginePath(const char* path, const char* password) {
    engine_ = ViewEngine(FindEngineForPath(path));
    return engine_ ? engine_->ViewOpen(path, password, &handle_) : VR_BADHANDLE;
}

int ViewDocLink::OpenEngineStream(IStream& stream, const char* password) {
    engine_ = ViewEngine(FindEngineForStream(stream));
    if (!engine_) return VR_BADHANDLE;
    if (FAILED(ComGuarded([&] { stream_ = CopyToMemory(stream); }))) return VR_FAILED;
    stream_->Seek({.QuadPart = kStreamTagSize}, STREAM_SEEK_SET, nullptr);
    return engine_->ViewOpenStream(stream_.get(), password, &handle_);
}

void ViewDocLink::Close() {
    if (handle_) engine_->ViewClose(std::exchange(handle_, nullptr));
    stream_ = nullptr;
    quality_.reset();
}

int ViewDocLink::PageCount() const {
    return std::max(0, engine_->ViewGetPageCount(handle_));
}

SIZE ViewDocLink::PageSize(int page) const {
    int size[2]{};
    engine_->ViewGetPageSize(handle_, page, size);
    return {size[0], size[1]};
}

SIZE ViewDocLink::PageResolution(int page) const {
    // One inch: a hundred pixels of a device with as many to the inch, at natural size.
    constexpr int kDevice[] = {100, 100};
    int inch[2]{};
    engine_->ViewToUserPoint(handle_, page, kDevice, 100, kDevice[0], kDevice[1], inch);
    return {inch[0], inch[1]};
}

SIZE ViewDocLink::RealSize(int page, int ratio) const {
    int size[2]{};
    engine_->ViewGetPageRealSize(handle_, page, ratio, kViewResolution, size);
    return {size[0], size[1]};
}

RECT ViewDocLink::ToRealRect(int page, int ratio, const RECT& inPageUnits) const {
    // Engines take coordinates as unsigned, and the cell of a character can stick out of the page.
    const auto onPage = [](LONG value) { return std::max(0L, value); };
    int real[4]{};
    engine_->ViewToRealRect(handle_, page, kViewResolution, ratio, onPage(inPageUnits.left), onPage(inPageUnits.top),
                            onPage(inPageUnits.right), onPage(inPageUnits.bottom), real);
    return {real[0], real[1], real[2], real[3]};
}

void ViewDocLink::SetQuality(int quality) {
    if (std::exchange(quality_, quality) != quality) engine_->ViewSetQuality(handle_, quality);
}

bool ViewDocLink::Render(int page, int ratio, const ViewDeviceRenderParams& parameters) const {
    constexpr RECT kWholePage{};
    const StartedPage started(*this, page);
    if (started.result != VR_OK) return false;
    engine_->ViewClip(handle_, &kWholePage);
    return engine_->ViewPageRender(handle_, page, ratio, &parameters) == VR_OK;
}

std::vector<ViewObjInfo> ViewDocLink::TextRecords(int page) const {
    const StartedPage started(*this, page);
    const int counted = engine_->ViewPageGetObjInfos(handle_, page, OBJINFO_TEXT, nullptr, 0);
    if (counted <= 0) return {};
    std::vector<ViewObjInfo> records(counted);
    const int filled = engine_->ViewPageGetObjInfos(handle_, page, OBJINFO_TEXT, records.data(), counted);
    records.resize(std::clamp(filled, 0, counted));
    return records;
}

void ViewDocLink::Print(HWND parent, int currentPage) const {
    if (handle_ && engine_->ViewPrint) engine_->ViewPrint(handle_, parent, currentPage);
}

void ViewDocLink::ShowProperties(HWND parent) const {
    if (handle_ && engine_->ViewDocProp) engine_->ViewDocProp(handle_, parent);
}

ViewBMItem ViewDocLink::RelatedBookmark(ViewBMItem item, int relation) const {
    ViewBMItem related = nullptr;
    if (handle_ && engine_->ViewBMGet) engine_->ViewBMGet(handle_, item, relation, &related);
    return related;
}

BookmarkInfo ViewDocLink::Bookmark(ViewBMItem item) const {
    BookmarkInfo info;
    char label[kBookmarkLabelSize]{};
    if (handle_ && engine_->ViewBMGetInfo) engine_->ViewBMGetInfo(handle_, item, label, &info.page, &info.top);
    info.label = AnsiToWide(UpToNul(label, kBookmarkLabelSize - 1));
    return info;
}
