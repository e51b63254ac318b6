// The byte streams over which documents are read and written. Failures show as short counts.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/win/handle.h"

constexpr int KXSEEK_BEGIN = 0;
constexpr int KXSEEK_CURRENT = 1;
constexpr int KXSEEK_END = 2;

class CKXStream {
public:
    static constexpr uint64_t kUnknownSize = UINT64_MAX;

    virtual ~CKXStream() = default;

    virtual uint64_t GetSize() = 0;
    virtual bool SetSize(uint64_t size) = 0;
    virtual uint64_t GetPosition() = 0;
    // An origin that is none of KXSEEK_* changes nothing.
    virtual bool Seek(int origin, int64_t offset) = 0;
    virtual uint32_t Read(void* buffer, uint32_t length) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t length) = 0;
    virtual void Close() = 0;
};

constexpr uint32_t KXFILE_READ = 1;
constexpr uint32_t KXFILE_WRITE = 2;
constexpr uint32_t KXFILE_CREATE = 4;     // an existing file keeps its contents
constexpr uint32_t KXFILE_EXCLUSIVE = 8;  // without it, others may read

class CKXFile {
public:
    // What Open and Seek answer.
    static constexpr int kDone = 0;
    static constexpr int kAlreadyOpen = 1;
    static constexpr int kRefused = 2;

    int Open(const wchar_t* path, uint32_t mode);
    void Close(bool deleteFile);

    int64_t GetSize() const;  // -1 on failure
    bool SetSize(uint64_t size);
    uint64_t GetPosition() const;
    int Seek(int origin, int64_t offset);
    uint32_t Read(void* buffer, uint32_t length);
    uint32_t Write(const void* buffer, uint32_t length);
    // Waits until what was written is on the disk.
    bool Flush();

private:
    std::wstring path_;
    UniqueHandle handle_;
};

class CKXStreamFile : public CKXStream, public CKXFile {
public:
    uint64_t GetSize() override { return CKXFile::GetSize(); }
    bool SetSize(uint64_t size) override { return CKXFile::SetSize(size); }
    uint64_t GetPosition() override { return CKXFile::GetPosition(); }
    bool Seek(int origin, int64_t offset) override;
    uint32_t Read(void* buffer, uint32_t length) override { return CKXFile::Read(buffer, length); }
    uint32_t Write(const void* buffer, uint32_t length) override { return CKXFile::Write(buffer, length); }
    void Close() override { CKXFile::Close(false); }
};

// A stream over the caller's buffer, which it neither grows nor leaves.
class CKXStreamMemFix : public CKXStream {
public:
    explicit CKXStreamMemFix(std::span<uint8_t> buffer) : buffer_(buffer) {}

    uint64_t GetSize() override { return buffer_.size(); }
    bool SetSize(uint64_t) override { return false; }
    uint64_t GetPosition() override { return position_; }
    bool Seek(int origin, int64_t offset) override;
    uint32_t Read(void* buffer, uint32_t length) override;
    uint32_t Write(const void* buffer, uint32_t length) override;
    void Close() override;

private:
    std::span<uint8_t> Advance(uint32_t length);

    std::span<uint8_t> buffer_;
    size_t position_ = 0;
};
