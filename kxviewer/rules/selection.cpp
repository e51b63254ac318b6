#include "kxviewer/rules/selection.h"

#include <algorithm>
#include <climits>

#include "platform/win/gdi.h"

RECT CharacterBox(std::span<const ViewObjInfo> records, size_t index) {
    const ViewObjInfo& record = records[index];
    const auto edge = [](int32_t start, int16_t length) {
        return static_cast<LONG>(std::min<int64_t>(int64_t{start} + std::max<int16_t>(length, 0), LONG_MAX));
    };
    RECT box{record.x, record.y, edge(record.x, record.width), edge(record.y, record.height)};
    if (index + 1 < records.size()) {
        const ViewObjInfo& next = records[index + 1];
        const bool sameLine = next.y < box.bottom && edge(next.y, next.height) > box.top;
        if (sameLine && next.x > box.left) box.right = std::min<LONG>(box.right, next.x);
    }
    return box;
}

bool IsInSelection(POINT current, POINT press, const RECT& character) {
    const POINT upper = current.y <= press.y ? current : press;
    const POINT lower = current.y <= press.y ? press : current;
    if (character.top >= upper.y && character.bottom <= lower.y) return true;

    const auto onThisLine = [&](POINT point) { return point.y >= character.top && point.y <= character.bottom; };
    const LONG middle = character.left + Width(character) / 2;
    if (Height(character) >= lower.y - upper.y && (onThisLine(upper) || onThisLine(lower))) {
        const auto [left, right] = std::minmax(current.x, press.x);
        return left < middle && middle < right && right - left > middle - character.left;
    }
    if (onThisLine(upper)) return upper.x < middle;
    return onThisLine(lower) && middle <= lower.x;
}

void AddToHighlight(std::vector<RECT>& highlight, const RECT& box) {
    if (!highlight.empty()) {
        RECT& last = highlight.back();
        if (box.top == last.top && box.bottom == last.bottom && box.left >= last.left && box.left <= last.right) {
            last.right = std::max(last.right, box.right);
            return;
        }
    }
    highlight.push_back(box);
}
