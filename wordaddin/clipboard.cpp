#include "wordaddin/clipboard.h"

#include <cstring>

namespace {

// Clipboard viewers open it for a moment after each change.
constexpr int kOpenAttempts = 25;
constexpr DWORD kOpenPauseMs = 20;

class OpenedClipboard : Pinned {
public:
    explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner)) {
        for (int attempt = 1; !open_ && attempt < kOpenAttempts; ++attempt) {
            Sleep(kOpenPauseMs);
            open_ = OpenClipboard(owner);
        }
    }
    ~OpenedClipboard() {
        if (open_) CloseClipboard();
    }

    explicit operator bool() const { return open_; }

private:
    bool open_;
};

// The other formats either mean something only to the program that put them there, or are handles that the system
// makes anew from a format that is saved.
bool IsPlainMemory(UINT format) {
    const bool oleBookkeeping =
        format == RegisterClipboardFormatW(L"DataObject") || format == RegisterClipboardFormatW(L"Ole Private Data");
    const bool ownersOwn = format >= CF_OWNERDISPLAY && format <= CF_GDIOBJLAST;
    return !oleBookkeeping && !ownersOwn && format != CF_PALETTE && format != CF_METAFILEPICT;
}

HGLOBAL DuplicateBlock(HGLOBAL source) {
    const void* from = GlobalLock(source);
    if (!from) return nullptr;
    const ScopeExit unlock([source] { GlobalUnlock(source); });
    const HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, GlobalSize(source));
    if (!copy) return nullptr;
    std::memcpy(GlobalLock(copy), from, GlobalSize(source));
    GlobalUnlock(copy);
    return copy;
}

}  // namespace

BorrowedClipboard::BorrowedClipboard(UniqueBitmap bitmap)
    : owner_(CreateWindowW(L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {
    const OpenedClipboard clipboard(owner_.get());
    if (!clipboard || !bitmap) return;
    for (UINT format = 0; (format = EnumClipboardFormats(format));) {
        if (Item item = CopyOf(format); item.data) saved_.push_back(std::move(item));
    }
    borrowed_ = EmptyClipboard();
    if (borrowed_ && SetClipboardData(CF_BITMAP, bitmap.get())) bitmap.release();
}

BorrowedClipboard::~BorrowedClipboard() {
    if (!borrowed_) return;
    const OpenedClipboard clipboard(owner_.get());
    if (!clipboard || !EmptyClipboard()) return;
    for (Item& item : saved_) {
        if (SetClipboardData(item.format, item.data.get())) item.data.release();
    }
}

BorrowedClipboard::Item BorrowedClipboard::CopyOf(UINT format) {
    if (format == CF_BITMAP) {
        return {format,
                {CopyImage(GetClipboardData(format), IMAGE_BITMAP, 0, 0, 0), [](void* data) { DeleteObject(data); }}};
    }
    if (format == CF_ENHMETAFILE) {
        return {format,
                {CopyEnhMetaFileW(static_cast<HENHMETAFILE>(GetClipboardData(format)), nullptr),
                 [](void* data) { DeleteEnhMetaFile(static_cast<HENHMETAFILE>(data)); }}};
    }
    return {format, {IsPlainMemory(format) ? DuplicateBlock(GetClipboardData(format)) : nullptr, [](void* data) {
                         GlobalFree(data);
                     }}};
}
