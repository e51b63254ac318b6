#include "docwriter/pdf/document.h"

#include <hpdf_conf.h>

#include "core/buffered_io.h"
#include "docwriter/pdf/memory_stream.h"

namespace {

constexpr char kProducer[] = "Orvela PDF Library";

// All pages in one list would be limited to 32,767.
constexpr HPDF_UINT kPagesInGroup = 1024;

HPDF_STATUS WriteToFile(HPDF_Stream stream, const HPDF_BYTE* bytes, HPDF_UINT size) {
    return AsCallback(stream, [&]() -> HPDF_STATUS {
        static_cast<StreamWriter*>(stream->attr)->Append(BytesAt(bytes, size));
        return HPDF_OK;
    });
}

}  // namespace

PdfDocument::PdfDocument() : doc_(HPDF_New(nullptr, nullptr)) {
    if (!doc_) throw PdfError(WRT_NOTHING, "the PDF library gave no document");
    HPDF_SetCompressionMode(get(), HPDF_COMP_ALL);
    HPDF_SetPagesConfiguration(get(), kPagesInGroup);
    HPDF_SetInfoAttr(get(), HPDF_INFO_PRODUCER, kProducer);
    Check(WRT_FAILED);
}

void PdfDocument::Check(int result) const {
    if (HPDF_GetError(get()) == HPDF_OK) return;
    HPDF_ResetError(get());
    throw PdfError(result, "the PDF library failed");
}

HPDF_Dict PdfDocument::NewStream(Bytes contents) const {
    const HPDF_Dict object = Checked(HPDF_DictStream_New(doc_->mmgr, doc_->xref));
    object->filter = HPDF_STREAM_FILTER_FLATE_DECODE;
    HPDF_Stream_Write(object->stream, contents.data(), contents.size());
    Check();
    return object;
}

void PdfDocument::Compress(HPDF_Dict object) const {
    if (object->stream->size == 0) {
        object->filter = HPDF_STREAM_FILTER_NONE;  // no bytes at all are not a deflated stream
        return;
    }
    UniquePdfStream packed(Checked(HPDF_MemStream_New(doc_->mmgr, HPDF_STREAM_BUF_SIZ)));
    HPDF_Stream_WriteToStream(object->stream, packed.get(), HPDF_STREAM_FILTER_FLATE_DECODE, nullptr);
    Check();
    std::swap(*object->stream, *packed);
    // The library names a filter only when it applies the filter itself.
    object->filter = HPDF_STREAM_FILTER_NONE;
    object->write_fn = [](HPDF_Dict, HPDF_Stream out) { return HPDF_Stream_WriteStr(out, "/Filter /FlateDecode\n"); };
}

void PdfDocument::EmptyStreamsFrom(HPDF_UINT firstObject) const {
    for (HPDF_UINT i = firstObject; i < doc_->xref->entries->count; ++i) {
        const auto object = static_cast<HPDF_Dict>(HPDF_Xref_GetEntry(doc_->xref, i)->obj);
        if ((object->header.obj_class & HPDF_OCLASS_ANY) != HPDF_OCLASS_DICT) continue;
        HPDF_MemStream_FreeData(object->stream);
        object->filter = HPDF_STREAM_FILTER_NONE;
    }
}

void PdfDocument::Save(CKXStream& file) const {
    StreamWriter out(file);
    // The library saves to the stream that the document has, and frees it with the document.
    doc_->stream = Checked(HPDF_CallbackWriter_New(doc_->mmgr, WriteToFile, &out), WRT_FAILED);
    const HPDF_STATUS status = HPDF_SaveToStream(get());
    Check(WRT_FAILED);
    if (status != HPDF_OK) throw PdfError(WRT_FAILED, "the PDF library did not save");
    out.Flush();
}
