#include "companions/printdriver/job.h"

#include "api/printer_data.h"
#include "core/bytes.h"
#include "platform/win/text.h"

namespace {

// Keeps other runs of this program from reading the queue's settings while one has changed them.
class SettingsLock : Pinned {
public:
    SettingsLock() : mutex_(CreateMutexW(nullptr, FALSE, L"OVDPrint.Settings")) {
        WaitForSingleObject(mutex_.get(), INFINITE);
        SetConsoleCtrlHandler(IgnoreBreak, TRUE);
    }

    ~SettingsLock() {
        SetConsoleCtrlHandler(IgnoreBreak, FALSE);
        ReleaseMutex(mutex_.get());
    }

private:
    static BOOL WINAPI IgnoreBreak(DWORD) { return TRUE; }

    UniqueHandle mutex_;
};

void ThrowIfRefused(LONG error) {
    if (error) throw std::runtime_error("the printer cannot be set up: " + WideToAnsi(ErrorText(error)));
}

// Through the registry, as the settings pages do it: not every spooler can remove a value again.
UniqueKey OpenSettings() {
    const std::wstring path =
        std::wstring(LR"(SYSTEM\CurrentControlSet\Control\Print\Printers\)") + kQueueName + L"\\PrinterDriverData";
    HKEY key = nullptr;
    ThrowIfRefused(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                                   nullptr, &key, nullptr));
    return UniqueKey(key);
}

class ScopedValue : Pinned {
public:
    ScopedValue(HKEY key, const wchar_t* name, DWORD type, Bytes value) : key_(key), name_(name) {
        DWORD size = 0;
        if (RegQueryValueExW(key_, name_, nullptr, &oldType_, nullptr, &size) == ERROR_SUCCESS) {
            ThrowIfRefused(RegQueryValueExW(key_, name_, nullptr, nullptr, old_.emplace(size).data(), &size));
        }
        ThrowIfRefused(RegSetValueExW(key_, name_, 0, type, value.data(), value.size()));
    }

    ~ScopedValue() {
        old_ ? RegSetValueExW(key_, name_, 0, oldType_, old_->data(), old_->size()) : RegDeleteValueW(key_, name_);
    }

private:
    HKEY key_;
    const wchar_t* name_;
    DWORD oldType_ = REG_NONE;
    std::optional<ByteBuffer> old_;
};

// DocWriter takes its settings from the queue alone, and only here. So they are changed for no longer than this call.
const LibSettings* Initialize(const DocWriterLibrary& library, HANDLE printer,
                              const std::optional<std::wstring>& folder) {
    using namespace printer_data;
    const SettingsLock lock;
    if (!folder) return library.Lib_Initialize(printer);
    const UniqueKey key = OpenSettings();
    const ScopedValue options(key.get(), kOptions, REG_DWORD, BytesOf(kAutomaticName | kOverwrite));
    const ScopedValue embedding(key.get(), kEmbedMode, REG_DWORD, BytesOf(kEmbedAll));
    const ScopedValue place(key.get(), kAutomaticFolder, REG_SZ,
                            BytesAt(folder->c_str(), (folder->size() + 1) * sizeof(wchar_t)));
    return library.Lib_Initialize(printer);
}

}  // namespace

WriterSession::WriterSession(const std::optional<std::wstring>& folder)
    : library_(BesideModule(L"DocWriter.dll")), printer_(OpenPrinterNamed(kQueueName)) {
    if (!library_) throw std::runtime_error("DocWriter.dll cannot be loaded");
    if (!printer_) throw std::runtime_error("the printer " + WideToAnsi(kQueueName) + " cannot be opened");
    settings_ = Initialize(library_, printer_.get(), folder);
}

Job::Job(const WriterSession& session, const std::wstring& name)
    : writer(session), document_(writer->Doc_Create(name.c_str())) {
    if (!document_) throw std::runtime_error("the job was cancelled, or its file cannot be created");
}

Job::~Job() {
    if (document_) writer->Doc_Close(document_, FALSE);
}

void Job::StartPage(SIZE size) {
    const KXPPageInfo page{.width = static_cast<uint32_t>(size.cx),
                           .height = static_cast<uint32_t>(size.cy),
                           .dpiX = static_cast<uint16_t>(writer.Settings().resX),
                           .dpiY = static_cast<uint16_t>(writer.Settings().resY)};
    if (writer->Page_Create(document_, &page) != WRT_OK) throw std::runtime_error("the document takes no such page");
}

bool Job::EndPage() {
    const int result = writer->Page_Close(document_);
    if (result != WRT_OK && result != WRT_UNSUPPORTED) throw JobFailed("the page cannot be stored");
    return result == WRT_OK;
}

void Job::Finish() {
    if (writer->Doc_Close(std::exchange(document_, nullptr), TRUE) != WRT_OK) {
        throw JobFailed("the document cannot be saved");
    }
}
