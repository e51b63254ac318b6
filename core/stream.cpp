#include "core/stream.h"

#include <algorithm>

static_assert(KXSEEK_BEGIN == FILE_BEGIN && KXSEEK_CURRENT == FILE_CURRENT && KXSEEK_END == FILE_END);

namespace {

bool IsOrigin(int origin) {
    return origin >= KXSEEK_BEGIN && origin <= KXSEEK_END;
}

}  // namespace

int CKXFile::Open(const wchar_t* path, uint32_t mode) {
    if (handle_) return kAlreadyOpen;
    path_.clear();
    if (!path || wcslen(path) >= MAX_PATH) return kRefused;
    path_ = path;
    const DWORD access = (mode & KXFILE_READ ? GENERIC_READ : 0) | (mode & KXFILE_WRITE ? GENERIC_WRITE : 0);
    handle_ = OwnFile(CreateFileW(path, access, mode & KXFILE_EXCLUSIVE ? 0 : FILE_SHARE_READ, nullptr,
                                  mode & KXFILE_CREATE ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return handle_ ? kDone : kRefused;
}

void CKXFile::Close(bool deleteFile) {
    handle_.reset();
    if (deleteFile && !path_.empty()) DeleteFileW(path_.c_str());
}

int64_t CKXFile::GetSize() const {
    LARGE_INTEGER size;
    return GetFileSizeEx(handle_.get(), &size) ? size.QuadPart : -1;
}

bool CKXFile::SetSize(uint64_t size) {
    return Seek(KXSEEK_BEGIN, size) == kDone && SetEndOfFile(handle_.get());
}

uint64_t CKXFile::GetPosition() const {
    LARGE_INTEGER position{};
    SetFilePointerEx(handle_.get(), {}, &position, FILE_CURRENT);
    return position.QuadPart;
}

int CKXFile::Seek(int origin, int64_t offset) {
    return SetFilePointerEx(handle_.get(), {.QuadPart = offset}, nullptr, origin) ? kDone : kRefused;
}

uint32_t CKXFile::Read(void* buffer, uint32_t length) {
    DWORD count = 0;
    return ReadFile(handle_.get(), buffer, length, &count, nullptr) ? count : 0;
}

uint32_t CKXFile::Write(const void* buffer, uint32_t length) {
    DWORD count = 0;
    return WriteFile(handle_.get(), buffer, length, &count, nullptr) ? count : 0;
}

bool CKXFile::Flush() {
    return FlushFileBuffers(handle_.get());
}

bool CKXStreamFile::Seek(int origin, int64_t offset) {
    return !IsOrigin(origin) || CKXFile::Seek(origin, offset) == kDone;
}

bool CKXStreamMemFix::Seek(int origin, int64_t offset) {
    if (!IsOrigin(origin)) return true;
    const int64_t size = buffer_.size();
    const int64_t base = origin == KXSEEK_BEGIN ? 0 : origin == KXSEEK_CURRENT ? position_ : size;
    position_ = static_cast<size_t>(base + std::clamp(offset, -base, size - base));
    return true;
}

uint32_t CKXStreamMemFix::Read(void* buffer, uint32_t length) {
    const auto bytes = Advance(length);
    std::copy(bytes.begin(), bytes.end(), static_cast<uint8_t*>(buffer));
    return bytes.size();
}

uint32_t CKXStreamMemFix::Write(const void* buffer, uint32_t length) {
    const auto room = Advance(length);
    std::copy_n(static_cast<const uint8_t*>(buffer), room.size(), room.begin());
    return room.size();
}

void CKXStreamMemFix::Close() {
    buffer_ = {};
    position_ = 0;
}

std::span<uint8_t> CKXStreamMemFix::Advance(uint32_t length) {
    const auto bytes = buffer_.subspan(position_, std::min<size_t>(length, buffer_.size() - position_));
    position_ += bytes.size();
    return bytes;
}
