#include "kxviewer/rules/search.h"

#include <utility>

namespace {

std::wstring Folded(std::wstring text, bool matchCase) {
    if (matchCase) return text;
    for (wchar_t& unit : text) {
        if (unit >= L'A' && unit <= L'Z') unit += L'a' - L'A';
    }
    return text;
}

}  // namespace

std::wstring TextOfRecords(std::span<const ViewObjInfo> records) {
    std::wstring text;
    text.reserve(records.size());
    for (const ViewObjInfo& record : records) {
        text += static_cast<wchar_t>(record.ch);
    }
    return text;
}

std::optional<TextSearch::Hit> TextSearch::Find(const Query& query, int pageCount, const PageText& textOf,
                                                const ShouldStop& shouldStop) {
    constexpr size_t kNowhere = std::wstring::npos;
    const std::wstring wanted = Folded(std::wstring(query.text), query.matchCase);
    const bool repeated = Folded(lastFindText_, query.matchCase) == wanted;

    const auto findOn = [&](int page) {
        const std::wstring text = Folded(textOf(page), query.matchCase);
        if (page != lastHit_.page) return query.forward ? text.find(wanted) : text.rfind(wanted);
        // A new text may well begin where the last hit did.
        if (query.forward) return text.find(wanted, lastHit_.index + (repeated ? lastHit_.length : 0));
        return lastHit_.index == 0 ? kNowhere : text.rfind(wanted, lastHit_.index - 1);
    };
    for (int page = lastHit_.page; page >= 0 && page < pageCount; page += query.forward ? 1 : -1) {
        if (shouldStop && shouldStop()) return std::nullopt;
        if (const size_t index = findOn(page); index != kNowhere) {
            lastFindText_ = query.text;
            return lastHit_ = {page, index, wanted.size()};
        }
    }
    lastFindText_ = query.text;
    return std::nullopt;
}
