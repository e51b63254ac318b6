#include "docwriter/output_file.h"

#include <atomic>
#include <cwchar>
#include <new>
#include <optional>
#include <vector>

#include "platform/win/scope.h"

namespace {

std::wstring FolderOf(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/:");
    return separator == path.npos ? L"" : path.substr(0, separator + 1);
}

// A file that only some may read must not become everyone's by being replaced. Not every file system has such rights.
void CopyAccessRights(const wchar_t* from, const wchar_t* to) {
    DWORD size = 0;
    GetFileSecurityW(from, DACL_SECURITY_INFORMATION, nullptr, 0, &size);
    std::vector<uint8_t> rights(size);
    if (size > 0 && GetFileSecurityW(from, DACL_SECURITY_INFORMATION, rights.data(), size, &size)) {
        SetFileSecurityW(to, DACL_SECURITY_INFORMATION, rights.data());
    }
}

// Drafts are named after the process that writes them, so that a later job can tell one whose writer has gone:
// "~ovd" and the process's number in 8 hexadecimal digits, "-" and 4 more, ".tmp".
constexpr std::wstring_view kDraftPrefix = L"~ovd";
constexpr std::wstring_view kDraftSuffix = L".tmp";
constexpr size_t kProcessDigits = 8;
constexpr size_t kNumberDigits = 4;

std::wstring DraftName(DWORD process, unsigned number) {
    wchar_t digits[kProcessDigits + kNumberDigits + 2];
    swprintf(digits, std::size(digits), L"%08lX-%04X", process, number & 0xFFFF);
    return std::wstring(kDraftPrefix) + digits + std::wstring(kDraftSuffix);
}

std::optional<DWORD> WriterOfDraft(std::wstring_view name) {
    const size_t length = kDraftPrefix.size() + kProcessDigits + 1 + kNumberDigits + kDraftSuffix.size();
    if (name.size() != length || !name.starts_with(kDraftPrefix) || !name.ends_with(kDraftSuffix)) return std::nullopt;
    const std::wstring_view digits = name.substr(kDraftPrefix.size(), kProcessDigits + 1 + kNumberDigits);
    for (size_t i = 0; i < digits.size(); ++i) {
        const bool isDash = i == kProcessDigits;
        if (isDash ? digits[i] != L'-' : std::wstring_view(L"0123456789ABCDEF").find(digits[i]) == digits.npos) {
            return std::nullopt;
        }
    }
    return static_cast<DWORD>(std::wcstoul(std::wstring(digits.substr(0, kProcessDigits)).c_str(), nullptr, 16));
}

// Its process has ended, or the process that has its number now started after the draft was made.
bool IsAbandoned(const WIN32_FIND_DATAW& draft) {
    const auto writer = WriterOfDraft(draft.cFileName);
    if (!writer) return false;
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, *writer));
    if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
    DWORD exitCode = 0;
    FILETIME started, ended, kernel, user;
    if (GetExitCodeProcess(process.get(), &exitCode) && exitCode != STILL_ACTIVE) return true;
    return GetProcessTimes(process.get(), &started, &ended, &kernel, &user) &&
           CompareFileTime(&started, &draft.ftCreationTime) > 0;
}

// Only a draft that nobody has open is deleted.
void RemoveAbandonedDrafts(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    const std::wstring pattern = folder + std::wstring(kDraftPrefix) + L"*" + std::wstring(kDraftSuffix);
    const Unique<HANDLE, FindClose> search(FindFirstFileW(pattern.c_str(), &found));
    if (search.get() == INVALID_HANDLE_VALUE) return;
    do {
        if (!IsAbandoned(found)) continue;
        const std::wstring path = folder + found.cFileName;
        OwnFile(CreateFileW(path.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    } while (FindNextFileW(search.get(), &found));
}

// A new file in the target's folder, so that renaming it is one step. It is deleted unless it replaces the target.
class Draft : Pinned {
public:
    explicit Draft(const std::wstring& target) : target_(target) {
        // Jobs of one process may make drafts at once.
        static std::atomic<unsigned> count = GetTickCount();
        constexpr unsigned kNames = 1u << (4 * kNumberDigits);
        for (unsigned attempt = 0; attempt < kNames && !exists_; ++attempt) {
            path_ = FolderOf(target) + DraftName(GetCurrentProcessId(), ++count);
            const HANDLE made = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
            exists_ = made != INVALID_HANDLE_VALUE;
            if (exists_) CloseHandle(made);
            if (!exists_ && GetLastError() != ERROR_FILE_EXISTS) return;
        }
    }
    ~Draft() {
        if (exists_) DeleteFileW(path_.c_str());
    }

    bool Exists() const { return exists_; }

    bool Fill(const std::function<bool(CKXStream&)>& write) {
        CKXStreamFile file;
        if (file.Open(path_.c_str(), KXFILE_WRITE) != CKXFile::kDone) return false;
        CopyAccessRights(target_.c_str(), path_.c_str());
        try {
            return write(file) && file.Flush();
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            return false;
        }
    }

    // Virus scanners and indexers hold files for a moment, which must not cost the job.
    bool ReplaceTarget() {
        constexpr int kAttempts = 20;
        constexpr DWORD kPauseMs = 100;
        for (int attempt = 1;; ++attempt) {
            exists_ = !MoveFileExW(path_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            const bool inUse = GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_ACCESS_DENIED;
            if (!exists_ || !inUse || attempt == kAttempts) return !exists_;
            Sleep(kPauseMs);
        }
    }

private:
    std::wstring target_;
    std::wstring path_;
    bool exists_ = false;
};

bool IsAbsentOrWritable(const std::wstring& path) {
    const HANDLE opened =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    return GetFileType(UniqueHandle(opened).get()) == FILE_TYPE_DISK;
}

}  // namespace

bool CanSaveTo(const std::wstring& path) {
    if (!path.empty()) RemoveAbandonedDrafts(FolderOf(path));
    return !path.empty() && path.size() < MAX_PATH && IsAbsentOrWritable(path) && Draft(path).Exists();
}

bool SaveWhole(const std::wstring& path, const std::function<bool(CKXStream&)>& write) {
    Draft draft(path);
    return draft.Exists() && draft.Fill(write) && draft.ReplaceTarget();
}

UniqueHandle CreateScratchFile() {
    wchar_t folder[MAX_PATH];
    wchar_t path[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    if (length == 0 || length >= MAX_PATH || !GetTempFileNameW(folder, L"ovd", 0, path)) return nullptr;
    UniqueHandle file = OwnFile(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!file) DeleteFileW(path);
    return file;
}
