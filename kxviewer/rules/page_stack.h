// The pages of a document at one ratio, one below the other. Pixels throughout; pages count from 0.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <ranges>
#include <vector>

constexpr int kNoPage = -1;
// Around every page, so twice this lies between two.
constexpr int kPageMargin = 2;

struct PageRange {
    int first = 0;
    int end = 0;

    bool Contains(int page) const { return page >= first && page < end; }
    auto Pages() const { return std::views::iota(first, std::max(first, end)); }
};

class PageStack {
public:
    PageStack() = default;
    // Sizes are limited so that no sum of them overflows.
    PageStack(int count, const std::function<SIZE(int page)>& sizeOf);

    int Count() const { return pages_.size(); }
    bool Has(int page) const { return page >= 0 && page < Count(); }
    SIZE Size(int page) const { return pages_[page].size; }
    int Top(int page) const { return pages_[page].top; }
    int Bottom(int page) const { return Top(page) + Size(page).cy; }

    // With the margins.
    int Height() const { return height_; }
    // The widest width and the tallest height.
    SIZE Largest() const { return largest_; }

    // The first page that meets a condition which all later pages meet too; the count when there is none.
    template <class Condition>
    int FirstWhere(Condition condition) const {
        const auto pages = PageRange{0, Count()}.Pages();
        return std::ranges::partition_point(pages, std::not_fn(condition)) - pages.begin();
    }

private:
    struct Page {
        int top;
        SIZE size;
    };

    std::vector<Page> pages_;
    int height_ = 0;
    SIZE largest_{};
};
