#include "driver/kxmon/port_entry.h"

#include <optional>

#include "api/printer_data.h"
#include "driver/kxmon/monitor.h"
#include "driver/kxmon/port_device.h"
#include "platform/win/error.h"
#include "platform/win/text.h"

namespace {

constexpr wchar_t kTemporaryPrefix[] = L"KXM";

class TemporaryFile : Pinned {
public:
    TemporaryFile() {
        wchar_t folder[MAX_PATH];
        const DWORD length = GetTempPathW(MAX_PATH, folder);
        if (length >= MAX_PATH) throw Win32Error(ERROR_BUFFER_OVERFLOW);
        ThrowLastErrorUnless(length && GetTempFileNameW(folder, kTemporaryPrefix, 0, path_));
    }
    ~TemporaryFile() { DeleteFileW(path_); }

    UniqueHandle Open() const { return OpenForJob(path_, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE); }

private:
    wchar_t path_[MAX_PATH];
};

}  // namespace

// The members end from the last to the first: the output is closed before its file or its name goes.
struct PortEntry::Document {
    Document(Monitor& owner, const std::wstring& port) : use(owner, port) {}

    Monitor::PortUse use;
    UniquePrinter printer;
    DWORD jobId = 0;
    std::optional<TemporaryFile> file;
    std::unique_ptr<DeviceMapping> device;
    UniqueHandle output;
};

PortEntry::PortEntry(Monitor& owner, std::wstring name) : owner_(owner), name_(std::move(name)) {
    if (IsOwnPort(name_)) return;
    if (!owner.IsListed(name_)) throw Win32Error(ERROR_UNKNOWN_PORT);
    // Only a trial, which a running job has made already: each document opens the device for itself.
    if (owner.IsInUse(name_)) return;
    if (const auto device = MapPortDevice(name_)) device->Open();
}

PortEntry::~PortEntry() = default;

void PortEntry::StartDoc(const wchar_t* printerName, DWORD jobId, bool hasDocInfo) {
    if (document_) return;
    if (!printerName) throw Win32Error(ERROR_INVALID_PRINTER_NAME);
    auto document = std::make_unique<Document>(owner_, name_);
    document->printer = OpenPrinterNamed(printerName);
    ThrowLastErrorUnless(document->printer != nullptr);
    document->jobId = jobId;
    if (IsOwnPort(name_)) {
        // The document itself is written while the job is rendered; what reaches the port is only thrown away.
        if (!hasDocInfo) throw Win32Error(ERROR_INVALID_PARAMETER);
        document->output = document->file.emplace().Open();
    } else {
        document->device = MapPortDevice(name_);
        if (!document->device) throw Win32Error(ERROR_FILE_NOT_FOUND);
        document->output = document->device->Open();
    }
    document_ = std::move(document);
}

void PortEntry::Write(std::span<const BYTE> data, DWORD& written) const {
    if (!document_) throw Win32Error(ERROR_INVALID_HANDLE);
    ThrowLastErrorUnless(WriteFile(document_->output.get(), data.data(), data.size(), &written, nullptr));
    if (written == 0) throw Win32Error(ERROR_TIMEOUT);
}

void PortEntry::EndDoc() {
    if (!document_) return;
    // A file that is about to be deleted is not worth the wait for the disk.
    if (document_->device) FlushFileBuffers(document_->output.get());
    SetJobW(document_->printer.get(), document_->jobId, 0, nullptr, JOB_CONTROL_SENT_TO_PRINTER);
    document_.reset();
}

HANDLE PortEntry::Device() const {
    if (!document_ || !document_->device) throw Win32Error(ERROR_INVALID_PARAMETER);
    return document_->output.get();
}
