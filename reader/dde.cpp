#include "reader/dde.h"

#include <dde.h>

#include "platform/ui/window.h"
#include "platform/win/library.h"
#include "platform/win/text.h"
#include "reader/resource.h"

namespace {

constexpr size_t kLongestCommand = 515;
constexpr size_t kLongestPath = MAX_PATH - 1;
constexpr int kLongestAtomName = 255;
constexpr UINT_PTR kAcknowledged = 0x8000;

std::wstring NameOf(ATOM atom) {
    wchar_t name[kLongestAtomName + 1];
    return {name, atom ? GlobalGetAtomNameW(atom, name, std::size(name)) : 0};
}

bool NamesThisProgram(const std::wstring& name) {
    return !lstrcmpiW(name.c_str(), StemOf(ModulePath()).c_str()) ||
           !lstrcmpiW(name.c_str(), LoadText(IDS_APPLICATION_TITLE).c_str());
}

// The text need not be terminated: it ends with its block.
std::wstring CommandIn(HGLOBAL block, bool unicode) {
    const void* data = GlobalLock(block);
    if (!data) return {};
    const ScopeExit unlock([&] { GlobalUnlock(block); });
    const size_t length = std::min<size_t>(kLongestCommand, GlobalSize(block) / (unicode ? sizeof(wchar_t) : 1));
    return unicode ? std::wstring(UpToNul(static_cast<const wchar_t*>(data), length))
                   : AnsiToWide(UpToNul(static_cast<const char*>(data), length));
}

// A path that is too long counts as none: cut short, it might name another file.
std::wstring QuotedArgument(const std::wstring& command) {
    const size_t open = command.find(L'(');
    if (open == command.npos || command[open + 1] != L'"') return {};
    const size_t start = open + 2;
    const size_t end = command.find(L'"', start);
    return end == command.npos || end - start > kLongestPath ? std::wstring() : command.substr(start, end - start);
}

}  // namespace

void AnswerDdeInitiate(HWND server, WPARAM wParam, LPARAM lParam) {
    if (!NamesThisProgram(NameOf(LOWORD(lParam)))) return;
    // The client deletes the atoms of an answer, besides those that it sent.
    for (const ATOM atom : {LOWORD(lParam), HIWORD(lParam)}) {
        if (atom) GlobalAddAtomW(NameOf(atom).c_str());
    }
    SendMessageW(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(server), lParam);
}

std::wstring AcceptDdeExecute(HWND server, WPARAM wParam, LPARAM lParam) {
    const auto client = reinterpret_cast<HWND>(wParam);
    UINT_PTR unused = 0;
    UINT_PTR block = 0;
    UnpackDDElParam(WM_DDE_EXECUTE, lParam, &unused, &block);
    const std::wstring command = CommandIn(reinterpret_cast<HGLOBAL>(block), IsWindowUnicode(client));
    PostMessageW(client, WM_DDE_ACK, reinterpret_cast<WPARAM>(server),
                 ReuseDDElParam(lParam, WM_DDE_EXECUTE, WM_DDE_ACK, kAcknowledged, block));
    return QuotedArgument(command);
}

void AnswerDdeTerminate(HWND server, WPARAM wParam, LPARAM lParam) {
    PostMessageW(reinterpret_cast<HWND>(wParam), WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(server), lParam);
}
