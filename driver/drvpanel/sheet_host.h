// The way to SheetHost.dll, which lies in this library's folder.
#pragma once

#include <optional>
#include <vector>

#include "platform/win/bindings.h"

// Test the result. The system counts the loads, so no state of ours needs a lock.
inline SheetHostLibrary LoadSheetHost() {
    return SheetHostLibrary(BesideModule(L"SheetHost.dll"));
}

// Nothing when SheetHost cannot be loaded.
inline std::optional<std::vector<PaperInfo>> LoadPapers() {
    const SheetHostLibrary host = LoadSheetHost();
    if (!host) return std::nullopt;
    std::vector<PaperInfo> papers(host.KXCPSUI_GetPaperCount());
    for (size_t row = 0; row < papers.size(); ++row) {
        host.KXCPSUI_GetPaper(row, &papers[row]);
    }
    return papers;
}
