#include "docwriter/pdf/document.h"

#include <hpdf_conf.h>
#include <zlib.h>

#include <algorithm>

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

// Where a stream's bytes are in the spill, and where the library reads in them.
struct SpilledBytes {
    const PageSpill& spill;
    uint64_t offset;
    HPDF_UINT32 size;
    HPDF_UINT32 position = 0;
};

SpilledBytes& SpilledOf(HPDF_Stream stream) {
    return *static_cast<SpilledBytes*>(stream->attr);
}

HPDF_STATUS ReadSpilled(HPDF_Stream stream, HPDF_BYTE* buffer, HPDF_UINT* length) {
    return AsCallback(stream, [&]() -> HPDF_STATUS {
        SpilledBytes& bytes = SpilledOf(stream);
        const HPDF_UINT32 rest = bytes.size - std::min(bytes.position, bytes.size);
        const bool endsEarly = *length > rest;
        if (endsEarly) *length = rest;
        bytes.spill.Read(bytes.offset + bytes.position, std::span(buffer, *length));
        bytes.position += *length;
        return endsEarly ? HPDF_STREAM_EOF : HPDF_OK;
    });
}

// The library only ever reads such a stream from its start.
HPDF_STATUS SeekSpilled(HPDF_Stream stream, HPDF_INT offset, HPDF_WhenceMode origin) {
    if (origin != HPDF_SEEK_SET || offset < 0) return HPDF_SetError(stream->error, HPDF_INVALID_OPERATION, 0);
    SpilledOf(stream).position = offset;
    return HPDF_OK;
}

HPDF_INT32 TellSpilled(HPDF_Stream stream) {
    return static_cast<HPDF_INT32>(SpilledOf(stream).position);
}

HPDF_UINT32 SizeOfSpilled(HPDF_Stream stream) {
    return SpilledOf(stream).size;
}

}  // namespace

PdfDocument::PdfDocument() : spill_(std::make_unique<PageSpill>()), doc_(HPDF_New(nullptr, nullptr)) {
    if (!doc_) throw PdfError(WRT_NOTHING, "the PDF library gave no document");
    HPDF_SetCompressionMode(get(), HPDF_COMP_ALL);
    HPDF_SetPagesConfiguration(get(), kPagesInGroup);
    HPDF_SetInfoAttr(get(), HPDF_INFO_PRODUCER, kProducer);
    Check(WRT_FAILED);
}

void PdfDocument::Check(int result) const {
    const HPDF_STATUS error = HPDF_GetError(get());
    if (error == HPDF_OK) return;
    const bool isShortOfMemory =
        error == HPDF_FAILD_TO_ALLOC_MEM ||
        (error == HPDF_ZLIB_ERROR && static_cast<int>(HPDF_GetErrorDetail(get())) == Z_MEM_ERROR);
    HPDF_ResetError(get());
    if (isShortOfMemory) throw std::bad_alloc();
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
    Spill(object->stream);
}

// What cannot be spilled stays in memory.
void PdfDocument::Spill(HPDF_Stream stream) const {
    std::optional<uint64_t> offset;
    for (HPDF_UINT i = 0; i < HPDF_MemStream_GetBufCount(stream); ++i) {
        HPDF_UINT length = 0;
        const HPDF_BYTE* piece = HPDF_MemStream_GetBufPtr(stream, i, &length);
        const auto at = spill_->Put(BytesAt(piece, length));
        if (!at) return;
        if (!offset) offset = at;
    }
    if (!offset) return;
    auto bytes = std::unique_ptr<SpilledBytes>(new (std::nothrow) SpilledBytes{*spill_, *offset, stream->size});
    UniquePdfStream spilled(
        bytes ? HPDF_CallbackReader_New(doc_->mmgr, ReadSpilled, SeekSpilled, TellSpilled, SizeOfSpilled, nullptr)
              : nullptr);
    if (!spilled) return HPDF_ResetError(get());
    spilled->attr = bytes.release();
    spilled->free_fn = [](HPDF_Stream ending) { delete &SpilledOf(ending); };
    std::swap(*stream, *spilled);
}

void PdfDocument::EmptyStreamsFrom(HPDF_UINT firstObject) const {
    for (HPDF_UINT i = firstObject; i < doc_->xref->entries->count; ++i) {
        const auto object = static_cast<HPDF_Dict>(HPDF_Xref_GetEntry(doc_->xref, i)->obj);
        if ((object->header.obj_class & HPDF_OCLASS_ANY) != HPDF_OCLASS_DICT || !object->stream) continue;
        HPDF_MemStream_FreeData(object->stream);
        if (object->stream->read_fn == ReadSpilled) SpilledOf(object->stream).size = 0;
        object->filter = HPDF_STREAM_FILTER_NONE;
        object->write_fn = nullptr;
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
