#include "tests/support/dialogs.h"

namespace {

constexpr wchar_t kPlayed[] = L"DialogScript.Played";
constexpr int kMessageBoxText = 0xFFFF;
constexpr UINT kPollMs = 20;

DialogScript* g_current = nullptr;

BOOL CALLBACK FindNewDialog(HWND window, LPARAM found) {
    const bool isDialog = GetClassLongW(window, GCW_ATOM) == reinterpret_cast<uintptr_t>(WC_DIALOG);
    if (!isDialog || !IsWindowVisible(window) || !IsWindowEnabled(window) || GetPropW(window, kPlayed)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

}  // namespace

std::wstring TextOf(HWND window) {
    // By message, which also works for another process's controls.
    std::wstring text(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), L'\0');
    text.resize(SendMessageW(window, WM_GETTEXT, text.size() + 1, reinterpret_cast<LPARAM>(text.data())));
    return text;
}

std::wstring MessageOf(HWND messageBox) {
    return TextOf(GetDlgItem(messageBox, kMessageBoxText));
}

void Press(HWND dialog, int button) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

DialogScript::DialogScript(std::deque<Step> steps)
    : steps_(std::move(steps)),
      outer_(std::exchange(g_current, this)),
      timer_(SetTimer(nullptr, 0, kPollMs, OnTimer)) {}

DialogScript::~DialogScript() {
    KillTimer(nullptr, timer_);
    g_current = outer_;
}

DialogScript::Step DialogScript::Answer(int button) {
    return [button](HWND dialog) { Press(dialog, button); };
}

void CALLBACK DialogScript::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindNewDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog && g_current) g_current->Play(dialog);
}

void DialogScript::Play(HWND dialog) {
    SetPropW(dialog, kPlayed, dialog);
    shown_.push_back({TextOf(dialog), MessageOf(dialog)});
    // A step that throws has failed a REQUIRE; its dialog must not stay open.
    const bool played = !steps_.empty() && Guarded(false, [&] {
        const Step step = std::move(steps_.front());
        steps_.pop_front();
        step(dialog);
        return true;
    });
    if (!played) EndDialog(dialog, IDCANCEL);
}
