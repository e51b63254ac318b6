#include "kxviewer/rules/page_stack.h"

#include <climits>

PageStack::PageStack(int count, const std::function<SIZE(int page)>& sizeOf) {
    // GDI's coordinates have 27 bits.
    constexpr int kLongestSide = 1 << 24;
    const int tallest = std::clamp(INT_MAX / 2 / std::max(count, 1) - 2 * kPageMargin, 0, kLongestSide);
    pages_.reserve(count);
    for (int page = 0; page < count; ++page) {
        const SIZE asked = sizeOf(page);
        const SIZE size{std::clamp<int>(asked.cx, 0, kLongestSide), std::clamp<int>(asked.cy, 0, tallest)};
        pages_.push_back({height_ + kPageMargin, size});
        height_ += size.cy + 2 * kPageMargin;
        largest_ = {std::max(largest_.cx, size.cx), std::max(largest_.cy, size.cy)};
    }
}
