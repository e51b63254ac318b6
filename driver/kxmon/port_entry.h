// One opening of a port, and the document that is going through it. Failures are thrown as Win32Error.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/win/handle.h"
#include "platform/win/scope.h"

class Monitor;

// Every opening has an entry of its own, so jobs that run at the same time share nothing.
class PortEntry : Pinned {
public:
    PortEntry(Monitor& owner, std::wstring name);
    // A document that was never ended is dropped, and not reported as sent.
    ~PortEntry();

    Monitor& Owner() const { return owner_; }

    void StartDoc(const wchar_t* printerName, DWORD jobId, bool hasDocInfo);
    void Write(std::span<const BYTE> data, DWORD& written) const;
    void EndDoc();

    // The device of the current document; there is none on our own port.
    HANDLE Device() const;

private:
    struct Document;

    Monitor& owner_;
    std::wstring name_;
    std::unique_ptr<Document> document_;
};
