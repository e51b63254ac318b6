#include "docwriter/output_file.h"

#include <new>
#include <vector>

#include "platform/win/scope.h"

namespace {

std::wstring FolderOf(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/:");
    return separator == path.npos ? L"." : path.substr(0, separator + 1);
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

// A new file in the target's folder, so that renaming it is one step. It is deleted unless it replaces the target.
class Draft : Pinned {
public:
    explicit Draft(const std::wstring& target)
        : target_(target), exists_(GetTempFileNameW(FolderOf(target).c_str(), L"ovd", 0, path_) != 0) {}
    ~Draft() {
        if (exists_) DeleteFileW(path_);
    }

    bool Exists() const { return exists_; }

    bool Fill(const std::function<bool(CKXStream&)>& write) {
        CKXStreamFile file;
        if (file.Open(path_, KXFILE_WRITE) != CKXFile::kDone) return false;
        CopyAccessRights(target_.c_str(), path_);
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
            exists_ = !MoveFileExW(path_, target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            const bool inUse = GetLastError() == ERROR_SHARING_VIOLATION || GetLastError() == ERROR_ACCESS_DENIED;
            if (!exists_ || !inUse || attempt == kAttempts) return !exists_;
            Sleep(kPauseMs);
        }
    }

private:
    std::wstring target_;
    wchar_t path_[MAX_PATH];
    bool exists_;
};

bool IsAbsentOrWritable(const std::wstring& path) {
    const HANDLE opened =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (opened == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    return GetFileType(UniqueHandle(opened).get()) == FILE_TYPE_DISK;
}

}  // namespace

bool CanSaveTo(const std::wstring& path) {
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
