#include "reader/clipboard.h"

#include <cstring>

#include "platform/win/handle.h"
#include "platform/win/scope.h"
#include "platform/win/text.h"

namespace {

template <class Char>
void Offer(UINT format, const std::basic_string<Char>& text) {
    const size_t size = (text.size() + 1) * sizeof(Char);
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, size));
    if (!block) return;
    std::memcpy(GlobalLock(block.get()), text.c_str(), size);
    GlobalUnlock(block.get());
    if (SetClipboardData(format, block.get())) static_cast<void>(block.release());
}

}  // namespace

void CopyToClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner)) return;
    const ScopeExit close(CloseClipboard);
    EmptyClipboard();
    Offer(CF_UNICODETEXT, text);
    Offer(CF_TEXT, WideToAnsi(text));
}
