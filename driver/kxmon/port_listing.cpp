#include "driver/kxmon/port_listing.h"

#include <winspool.h>

#include <cstring>

#include "driver/kxmon/resource.h"
#include "platform/win/error.h"
#include "platform/win/library.h"

namespace {

// Without a buffer it only measures.
class Packer {
public:
    explicit Packer(std::span<BYTE> buffer = {}) : buffer_(buffer.first(buffer.size() & ~size_t{1})) {}

    size_t Size() const { return recordBytes_ + textBytes_; }

    wchar_t* AddText(const std::wstring& text) {
        const size_t size = (text.size() + 1) * sizeof(wchar_t);
        textBytes_ += size;
        if (buffer_.empty()) return nullptr;
        return static_cast<wchar_t*>(std::memcpy(buffer_.last(textBytes_).data(), text.c_str(), size));
    }

    template <class Record>
    void AddRecord(const Record& record) {
        if (!buffer_.empty()) std::memcpy(&buffer_[recordBytes_], &record, sizeof record);
        recordBytes_ += sizeof record;
    }

private:
    std::span<BYTE> buffer_;  // of an even size, which keeps the texts aligned
    size_t recordBytes_ = 0;
    size_t textBytes_ = 0;
};

size_t Pack(std::span<const std::wstring> ports, DWORD level, Packer packer) {
    for (const std::wstring& port : ports) {
        if (level == 1) {
            packer.AddRecord(PORT_INFO_1W{packer.AddText(port)});
        } else {
            packer.AddRecord(PORT_INFO_2W{.pPortName = packer.AddText(port),
                                          .pMonitorName = packer.AddText(LoadText(IDS_MONITOR_NAME)),
                                          .pDescription = packer.AddText(LoadText(IDS_PORT_DESCRIPTION)),
                                          .fPortType = PORT_TYPE_WRITE});
        }
    }
    return packer.Size();
}

}  // namespace

void WritePortListing(std::span<const std::wstring> ports, DWORD level, std::span<BYTE> buffer, DWORD& needed) {
    needed = 0;
    if (level != 1 && level != 2) throw Win32Error(ERROR_INVALID_LEVEL);
    needed = Pack(ports, level, Packer());
    if (buffer.size() < needed) throw Win32Error(ERROR_INSUFFICIENT_BUFFER);
    Pack(ports, level, Packer(buffer));
}
