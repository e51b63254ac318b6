// A document of the PDF library, and the errors of the PDF writer.
#pragma once

#include <hpdf.h>

#include <memory>
#include <new>
#include <stdexcept>

#include "api/doc_writer.h"
#include "core/bytes.h"
#include "core/stream.h"
#include "docwriter/page_spill.h"
#include "platform/win/scope.h"

// A request that was not stored.
class PdfError : public std::runtime_error {
public:
    PdfError(int result, const char* why) : std::runtime_error(why), result_(result) {}

    int Result() const { return result_; }  // WRT_*

private:
    int result_;
};

class PdfDocument : Pinned {
public:
    // Throws PdfError.
    PdfDocument();

    HPDF_Doc get() const { return doc_.get(); }

    // An error that stays set in the library makes it refuse everything, even saving. This clears it, and throws it
    // as a PdfError with that result, or as std::bad_alloc when memory ran short.
    void Check(int result = WRT_UNSUPPORTED) const;

    // What a library call gave, unless it failed.
    template <class Object>
    Object* Checked(Object* object, int result = WRT_UNSUPPORTED) const {
        Check(result);
        if (!object) throw PdfError(result, "the PDF library gave no object");
        return object;
    }

    // An object with the contents, to be compressed when it is saved.
    HPDF_Dict NewStream(Bytes contents) const;

    // Compresses a finished stream object now, and moves it out of memory until the document is saved. The library
    // would keep it as it is until the end of the job, and a long report would use up the memory. Nothing may be
    // written to the stream afterwards.
    void Compress(HPDF_Dict object) const;

    // The library keeps, and saves, even the objects that it could not complete. When making a stream object throws,
    // this empties what was begun: a picture that was too large gives its memory back to the rest of the job.
    template <class Make>
    HPDF_Dict WholeOrEmpty(Make&& make) const {
        const HPDF_UINT first = doc_->xref->entries->count;
        try {
            return make();
        } catch (...) {
            EmptyStreamsFrom(first);
            throw;
        }
    }

    // Throws PdfError or WriteFailed.
    void Save(CKXStream& file) const;

private:
    void EmptyStreamsFrom(HPDF_UINT firstObject) const;
    void Spill(HPDF_Stream stream) const;

    std::unique_ptr<PageSpill> spill_;  // before the document, whose streams read from it
    Unique<HPDF_Doc, HPDF_Free> doc_;
};

// For a function that the library calls to write. A failure has to be set as the library's error too, or it would stop
// saving and answer that all is well.
template <class Body>
HPDF_STATUS AsCallback(HPDF_Stream stream, Body&& body) noexcept try {
    return body();
} catch (const std::bad_alloc&) {
    return HPDF_SetError(stream->error, HPDF_FAILD_TO_ALLOC_MEM, 0);
} catch (...) {
    return HPDF_SetError(stream->error, HPDF_FILE_IO_ERROR, 0);
}

inline Bytes BytesOfText(std::string_view text) {
    return BytesAt(text.data(), text.size());
}
