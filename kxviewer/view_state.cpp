#include "kxviewer/view_state.h"

PageStack ShownDocument::Measure(int ratio) const {
    return PageStack(PageCount(), [&](int page) { return Link().RealSize(page, ratio); });
}

void ViewState::StartRender(CViewerDoc& attached) {
    auto shown = std::make_unique<ShownDocument>(attached);
    const SIZE thumbnail = shown->Measure(kThumbnailRatio).Largest();
    mini = {.pageCount = shown->PageCount(), .cols = 1, .thumbWidth = thumbnail.cx, .thumbHeight = thumbnail.cy};
    document = std::move(shown);
}

void ViewState::StopRender() {
    document.reset();
    mini = {};
}

void ViewState::RequestPage(int page, int ratio, HWND window, bool urgent) const {
    if (page >= 0 && page < document->PageCount()) document->Pages().Request({page, ratio, quality}, window, urgent);
}

void ViewState::RequestMini(int page, HWND window) const {
    document->Thumbnails().Request({page, kThumbnailRatio, quality}, window, false);
}
