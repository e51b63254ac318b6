// Searching a document page by page, each time from the last hit on.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "api/engine.h"

// One UTF-16 unit for each record.
std::wstring TextOfRecords(std::span<const ViewObjInfo> records);

class TextSearch {
public:
    struct Query {
        std::wstring_view text;  // not empty
        bool forward;
        bool matchCase;  // without it only the case of ASCII letters is ignored
    };

    struct Hit {
        int page = 0;
        size_t index = 0;
        size_t length = 0;
    };

    using PageText = std::function<std::wstring(int page)>;
    // Asked before each page.
    using ShouldStop = std::function<bool()>;

    // It does not wrap around. When it finds nothing, the last hit stays the starting point. A search that is stopped
    // finds nothing and changes nothing.
    std::optional<Hit> Find(const Query& query, int pageCount, const PageText& textOf,
                            const ShouldStop& shouldStop = nullptr);

private:
    Hit lastHit_;
    std::wstring lastFindText_;
};
