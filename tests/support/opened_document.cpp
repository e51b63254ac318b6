#include "tests/support/opened_document.h"

#include "tests/support/files.h"

const EngineLibrary& Engine() {
    static const EngineLibrary library(BinPath(L"ViewOVD.dll"));
    static const bool ready = library && library.LibInit(nullptr) == VR_OK;
    if (!ready) throw std::runtime_error("ViewOVD.dll does not load");
    return library;
}

OpenedDocument::OpenedDocument(const char* path, int quality, const EngineLibrary& engine)
    : engine_(engine), opened_(engine.ViewOpen(path, nullptr, &handle_) == VR_OK) {
    if (opened_) engine_.ViewSetQuality(handle_, quality);
}

int OpenedDocument::Draw(const Canvas& canvas, int page, int zoom) const {
    const ViewRenderParams params{.hdc = canvas.dc()};
    const int started = engine_.ViewPageStart(handle_, page);
    return started == VR_OK ? engine_.ViewPageRender(handle_, page, zoom, &params) : started;
}

std::vector<ViewObjInfo> OpenedDocument::Records(int page) const {
    engine_.ViewPageStart(handle_, page);
    std::vector<ViewObjInfo> records(engine_.ViewPageGetObjInfos(handle_, page, OBJINFO_TEXT, nullptr, 0));
    if (records.empty()) return {};
    records.resize(engine_.ViewPageGetObjInfos(handle_, page, OBJINFO_TEXT, records.data(), records.size()));
    return records;
}

std::wstring CharactersOf(const std::vector<ViewObjInfo>& records) {
    std::wstring text;
    for (const ViewObjInfo& record : records) {
        text += static_cast<wchar_t>(record.ch);
    }
    return text;
}
