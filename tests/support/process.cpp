#include "tests/support/process.h"

#include <stdexcept>

#include "platform/win/error.h"
#include "tests/support/wait.h"

namespace {

constexpr wchar_t kAnswered[] = L"Process.Answered";

UniqueHandle CreateOutputFile() {
    wchar_t path[MAX_PATH];
    ThrowLastErrorUnless(GetTempFileNameW(L".", L"out", 0, path));
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return OwnFile(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, &inherited, CREATE_ALWAYS,
                               FILE_FLAG_DELETE_ON_CLOSE, nullptr));
}

HWND FindNewDialog(DWORD processId) {
    for (HWND dialog = nullptr; (dialog = FindWindowExW(nullptr, dialog, WC_DIALOG, nullptr));) {
        DWORD owner = 0;
        GetWindowThreadProcessId(dialog, &owner);
        if (owner == processId && IsWindowVisible(dialog) && IsWindowEnabled(dialog) && !GetPropW(dialog, kAnswered)) {
            return dialog;
        }
    }
    return nullptr;
}

}  // namespace

Process::Process(const std::wstring& program, const std::wstring& arguments, const Preparation& prepare)
    : output_(CreateOutputFile()) {
    std::wstring commandLine = L'"' + program + L"\" " + arguments;
    STARTUPINFOW startup{
        .cb = sizeof startup, .dwFlags = STARTF_USESTDHANDLES, .hStdOutput = output_.get(), .hStdError = output_.get()};
    PROCESS_INFORMATION started;
    ThrowLastErrorUnless(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                                        nullptr, &startup, &started));
    const UniqueHandle thread(started.hThread);
    process_.reset(started.hProcess);
    id_ = started.dwProcessId;
    if (prepare) prepare(process_.get());
    ResumeThread(thread.get());
}

HWND Process::NextDialog() const {
    HWND dialog = nullptr;
    if (!WaitUntil([&] { return (dialog = FindNewDialog(id_)) != nullptr; }))
        throw std::runtime_error("no dialog came");
    SetPropW(dialog, kAnswered, dialog);
    return dialog;
}

DWORD Process::ExitCode() const {
    const auto code = ExitCodeWithin(3 * kWaitLimitMs);
    if (!code) throw std::runtime_error("the program did not end");
    return *code;
}

std::optional<DWORD> Process::ExitCodeWithin(DWORD limitMs) const {
    const auto ended = [&] { return WaitForSingleObject(process_.get(), 0) == WAIT_OBJECT_0; };
    DWORD code = 0;
    if (!WaitUntil(ended, limitMs) || !GetExitCodeProcess(process_.get(), &code)) return std::nullopt;
    return code;
}

std::string Process::Output() const {
    std::string text(GetFileSize(output_.get(), nullptr), '\0');
    OVERLAPPED fromStart{};
    DWORD size = 0;
    ReadFile(output_.get(), text.data(), text.size(), &size, &fromStart);
    return text.erase(size);
}

void Process::Kill() const {
    TerminateProcess(process_.get(), EXIT_FAILURE);
    ExitCode();
}
