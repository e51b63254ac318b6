// The job interface, and what all jobs of the process share.
#include "api/doc_writer.h"

#include <shellapi.h>

#include <cxxabi.h>

#include "api/printer_data.h"
#include "docwriter/dialogs.h"
#include "docwriter/output_name.h"
#include "docwriter/ovdf/ovdf_writer.h"
#include "docwriter/pdf/pdf_writer.h"
#include "docwriter/truetype/installed_fonts.h"
#include "platform/win/text.h"

// The driver holds this record, so its layout is fixed.
struct WrtDocHandle {
    wchar_t path[MAX_PATH];
    OutputFormat kind;
    std::unique_ptr<CWrtBase> writer;
};
static_assert(sizeof(WrtDocHandle) == 528);

namespace {

// A thread's first exception takes memory of the runtime's own, and without it the runtime would end the process. The
// thread that loads the library gets it then, and any other when it starts its first job, while there is memory. (An
// entry point of the library's own would do it for every thread, but makes every job slower.)
void* volatile g_exceptionMemory = abi::__cxa_get_globals();

// Writers refer to these, so they are emptied and never replaced.
int g_useCount = 0;
PrinterSettings g_settings;
InstalledFonts g_fonts;
ImageEncoder g_encoder;

std::unique_ptr<CWrtBase> MakeWriter(OutputFormat format) {
    if (format == OutputFormat::Pdf) return std::make_unique<CWrtPDF>(g_encoder, g_fonts);
    return std::make_unique<CWrtKXP>(g_encoder);
}

// The arguments that a call cannot do without are its condition.
template <class Call>
int WithWriter(WrtDocHandle* doc, bool hasArguments, Call&& call) {
    if (!doc || !doc->writer || !hasArguments) return WRT_NOTHING;
    return Guarded(WRT_FAILED, [&] { return call(*doc->writer); });
}

// Opening or closing a document, which tells the user why it fails: for the file, or for want of memory.
template <class Call>
int ExplainingFailure(Call&& call) {
    bool isShortOfMemory = false;
    const int result = Guarded(WRT_FAILED, [&] {
        try {
            return call();
        } catch (const std::bad_alloc&) {
            isShortOfMemory = true;
            throw;
        }
    });
    if (isShortOfMemory) {
        ShowOutOfMemory();
    } else if (result == WRT_FAILED) {
        ShowSaveFailed();
    }
    return result;
}

std::unique_ptr<WrtDocHandle> StartDocument(const std::wstring& path) {
    auto doc = std::make_unique<WrtDocHandle>();
    doc->kind = FormatOf(path);
    const int result = ExplainingFailure([&] {
        doc->writer = MakeWriter(doc->kind);
        return WcsCopy(doc->path, path) ? doc->writer->Open(path) : WRT_FAILED;
    });
    return result == WRT_OK ? std::move(doc) : nullptr;
}

bool IsComplete(const KXPText* text, const KXFontInfo* font) {
    return text && text->text && (text->steps || !*text->text) && font && font->name1 && font->name2;
}

}  // namespace

const LibSettings* WINAPI Lib_Initialize(HANDLE printer) {
    g_exceptionMemory = abi::__cxa_get_globals();
    if (g_useCount++ > 0) return &g_settings.forDriver;
    return Guarded(&g_settings.forDriver, [&] {
        g_settings = ReadPrinterSettings(printer);
        g_encoder.LoadImageKit();
        g_fonts = InstalledFonts::FontListBuild();
        return &g_settings.forDriver;
    });
}

void WINAPI Lib_Uninitialize() {
    if (g_useCount == 0 || --g_useCount > 0) return;
    g_fonts = {};
    g_settings.embedding = {};
}

bool WINAPI Lib_CheckEmbed(const wchar_t* faceName) {
    return g_settings.embedding.Embeds(faceName ? faceName : L"");
}

WrtDocHandle* WINAPI Doc_Create(const wchar_t* documentName) {
    return Guarded<WrtDocHandle*>(nullptr, [&] {
        const auto path = ChooseOutputPath(g_settings, documentName ? documentName : L"");
        return path ? StartDocument(*path).release() : nullptr;
    });
}

int WINAPI Doc_Close(WrtDocHandle* doc, BYTE keep) {
    if (!doc || !doc->writer) return WRT_OK;
    const std::unique_ptr<WrtDocHandle> owned(doc);
    if (!keep) {
        Guarded(WRT_FAILED, [&] { return doc->writer->Close(false); });
        return WRT_OK;
    }
    // What the writer holds is given back before the user is told.
    const int result = ExplainingFailure([&] {
        const std::unique_ptr<CWrtBase> writer = std::move(doc->writer);
        return writer->Close(true);
    });
    if (result == WRT_FAILED) return WRT_FAILED;
    if (g_settings.Has(printer_data::kOpenSaved) && IsSafeToOpen(doc->path)) {
        ShellExecuteW(nullptr, nullptr, doc->path, nullptr, nullptr, SW_SHOWDEFAULT);
    }
    return result;
}

int WINAPI Page_Create(WrtDocHandle* doc, const KXPPageInfo* page) {
    return WithWriter(doc, page, [&](CWrtBase& writer) { return writer.PageCreate(*page); });
}

int WINAPI Page_Close(WrtDocHandle* doc) {
    return WithWriter(doc, true, [](CWrtBase& writer) { return writer.PageClose(); });
}

int WINAPI Wrt_TextOut(WrtDocHandle* doc, const KXPText* text, const KXFontInfo* font, const KXFontFile* fontFile,
                       const KXPPath* clip, const KXPBack* back, const KXPMix* mix) {
    return WithWriter(doc, IsComplete(text, font),
                      [&](CWrtBase& writer) { return writer.TextOut(*text, *font, fontFile, clip, back, mix); });
}

int WINAPI Wrt_Glyph(WrtDocHandle* doc, const KXPPath* path, const KXPPath* clip, const KXPPen* pen,
                     const KXPBrush* brush, const KXPBitmap* mask, const POINT* brushOrigin, const KXPMix* mix) {
    return WithWriter(doc, path,
                      [&](CWrtBase& writer) { return writer.Glyph(*path, clip, pen, brush, mask, brushOrigin, mix); });
}

int WINAPI Wrt_Image(WrtDocHandle* doc, const KXPBitmap* image, const KXPBitmap* mask, const KXPPath* clip,
                     const KXPBltPos* position, const KXPMix* mix) {
    return WithWriter(doc, image && position,
                      [&](CWrtBase& writer) { return writer.Image(*image, mask, clip, *position, mix); });
}
