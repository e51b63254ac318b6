#include "viewovd/stream_win.h"

static_assert(KXSEEK_BEGIN == STREAM_SEEK_SET && KXSEEK_CURRENT == STREAM_SEEK_CUR && KXSEEK_END == STREAM_SEEK_END);

uint64_t CKXStreamWin::GetSize() {
    STATSTG status{};
    return stream_ && SUCCEEDED(stream_->Stat(&status, STATFLAG_NONAME)) ? status.cbSize.QuadPart : 0;
}

bool CKXStreamWin::SetSize(uint64_t size) {
    return stream_ && SUCCEEDED(stream_->SetSize({.QuadPart = size}));
}

uint64_t CKXStreamWin::GetPosition() {
    ULARGE_INTEGER position{};
    return stream_ && SUCCEEDED(stream_->Seek({}, STREAM_SEEK_CUR, &position)) ? position.QuadPart : 0;
}

bool CKXStreamWin::Seek(int origin, int64_t offset) {
    if (origin < KXSEEK_BEGIN || origin > KXSEEK_END) return true;
    return stream_ && SUCCEEDED(stream_->Seek({.QuadPart = offset}, origin, nullptr));
}

uint32_t CKXStreamWin::Read(void* buffer, uint32_t length) {
    ULONG count = 0;
    return stream_ && SUCCEEDED(stream_->Read(buffer, length, &count)) ? count : 0;
}

uint32_t CKXStreamWin::Write(const void* buffer, uint32_t length) {
    ULONG count = 0;
    return stream_ && SUCCEEDED(stream_->Write(buffer, length, &count)) ? count : 0;
}
