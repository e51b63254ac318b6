// A byte stream over a COM stream, on which it holds a reference until it is closed.
#pragma once

#include <objidl.h>

#include "core/stream.h"
#include "platform/com/com_ptr.h"

class CKXStreamWin : public CKXStream {
public:
    explicit CKXStreamWin(IStream* stream) : stream_(stream) {}

    uint64_t GetSize() override;
    bool SetSize(uint64_t size) override;
    uint64_t GetPosition() override;
    bool Seek(int origin, int64_t offset) override;
    uint32_t Read(void* buffer, uint32_t length) override;
    uint32_t Write(const void* buffer, uint32_t length) override;
    void Close() override { stream_ = nullptr; }

private:
    ComPtr<IStream> stream_;
};
