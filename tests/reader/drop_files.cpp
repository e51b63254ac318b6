// A hook that drops files on a window as the shell does: the list has to lie in the memory of the window's own
// process. It gets there as an atom, "first|second", in the wParam of WM_APP.
#include <windows.h>

#include <shlobj.h>

#include <algorithm>

extern "C" LRESULT CALLBACK DropHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto& sent = *reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent.message == WM_APP) {
        auto* drop = static_cast<DROPFILES*>(GlobalAlloc(GPTR, sizeof(DROPFILES) + MAX_PATH * sizeof(wchar_t)));
        *drop = {.pFiles = sizeof(DROPFILES), .fWide = TRUE};
        auto* names = reinterpret_cast<wchar_t*>(drop + 1);
        std::replace(names, names + GlobalGetAtomNameW(sent.wParam, names, MAX_PATH), L'|', L'\0');
        PostMessageW(sent.hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
