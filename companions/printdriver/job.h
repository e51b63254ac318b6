// One job on the queue: DocWriter, loaded by name, and the document that it writes.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/win/bindings.h"
#include "platform/win/scope.h"

// Everything here throws std::runtime_error, with words for the user, when it fails.
class WriterSession : Pinned {
public:
    // With a folder, documents are saved there under their job's name, with their fonts and without a question,
    // whatever the queue's settings say.
    explicit WriterSession(const std::optional<std::wstring>& folder);
    ~WriterSession() { library_.Lib_Uninitialize(); }

    const DocWriterLibrary* operator->() const { return &library_; }
    const LibSettings& Settings() const { return *settings_; }

private:
    DocWriterLibrary library_;
    UniquePrinter printer_;
    const LibSettings* settings_;
};

// The document cannot go on, whatever the pages are.
class JobFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A job that is not finished leaves no document. StartPage throws std::runtime_error, the others JobFailed.
class Job : Pinned {
public:
    Job(const WriterSession& session, const std::wstring& name);
    ~Job();

    void StartPage(SIZE size);
    // False when drawing that the document took could not be stored after all; the rest of the page is.
    bool EndPage();
    void Finish();

    const WriterSession& writer;
    WrtDocHandle* Document() const { return document_; }

private:
    WrtDocHandle* document_;
};
