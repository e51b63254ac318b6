// Using the clipboard without the user's losing what is on it.
#pragma once

#include <vector>

#include "platform/win/handle.h"
#include "platform/win/scope.h"

// While it lives the clipboard holds the bitmap, and afterwards a copy of what it held before.
class BorrowedClipboard : Pinned {
public:
    explicit BorrowedClipboard(UniqueBitmap bitmap);
    ~BorrowedClipboard();

    // False when the clipboard could not be had, and was left alone.
    explicit operator bool() const { return borrowed_; }

private:
    struct Item {
        UINT format;
        std::unique_ptr<void, void (*)(void*)> data;
    };

    static Item CopyOf(UINT format);

    Unique<HWND, DestroyWindow> owner_;
    std::vector<Item> saved_;
    bool borrowed_ = false;
};
