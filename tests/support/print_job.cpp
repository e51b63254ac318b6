#include "tests/support/print_job.h"

#include <cmath>
#include <numbers>

#include "core/doc_file.h"
#include "tests/support/files.h"
#include "tests/support/printer_data.h"

namespace {

void Expect(int result, const char* call) {
    if (result != WRT_OK) throw std::runtime_error(std::string(call) + " answered " + std::to_string(result));
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// Rounds each position and not each step, so that the errors do not add up.
std::vector<KXPCharStep> StepsOf(std::wstring_view text, const TextStyle& style) {
    const double scale = static_cast<double>(style.size) / style.font->Info().emSize;
    const double across = std::cos(Radians(style.degrees)) * scale;
    const double down = -std::sin(Radians(style.degrees)) * scale;
    std::vector<KXPCharStep> steps;
    POINT pen{};
    int advance = 0;
    for (const wchar_t character : text) {
        const POINT next{std::lround(advance * across), std::lround(advance * down)};
        steps.push_back({static_cast<int16_t>(next.x - pen.x), static_cast<int16_t>(next.y - pen.y)});
        pen = next;
        advance += style.font->Advance(character);
    }
    return steps;
}

KXPMix TransformOf(const TextStyle& style) {
    const double scale = 65536.0 * style.size / style.font->Info().emSize;
    const int32_t cosine = std::lround(std::cos(Radians(style.degrees)) * scale);
    const int32_t sine = std::lround(std::sin(Radians(style.degrees)) * scale);
    return {.flags = KXP_MIX_XFORM, .xform = {cosine, -sine, sine, cosine}};
}

}  // namespace

const DocWriterLibrary& DocWriter() {
    static const DocWriterLibrary library(BinPath(L"DocWriter.dll"));
    if (!library) throw std::runtime_error("DocWriter.dll does not load");
    return library;
}

TestRun::TestRun(int x, int y, std::wstring_view characters, const TextStyle& style)
    : text({.x = x, .y = y, .colour = style.colour, .flags = style.flags}, characters, StepsOf(characters, style)),
      font(style.font->Info()),
      file(style.font->File(style.embed)),
      clip(style.clip),
      mix(TransformOf(style)) {
    if (style.flags & KXP_TEXT_VERTICAL) font.flags |= KXFONT_VERTICAL;
}

PrintJob::PrintJob(const std::wstring& path, const DocWriterLibrary& library) : library_(library) {
    wchar_t fullPath[MAX_PATH];
    wchar_t* name = nullptr;
    GetFullPathNameW(path.c_str(), MAX_PATH, fullPath, &name);
    SetPrinterNumber(printer_data::kOptions, printer_data::kAutomaticName | printer_data::kOverwrite);
    SetPrinterText(printer_data::kAutomaticFolder, {fullPath, name});
    library_.Lib_Initialize(TestPrinter());
    doc_ = library_.Doc_Create(name);
    if (!doc_) {
        library_.Lib_Uninitialize();
        throw std::runtime_error("Doc_Create started no document");
    }
}

PrintJob::~PrintJob() {
    if (!doc_) return;
    library_.Doc_Close(doc_, false);
    library_.Lib_Uninitialize();
}

void PrintJob::NewPage(const KXPPageInfo& page) {
    ClosePage();
    Expect(library_.Page_Create(doc_, &page), "Page_Create");
    pageIsOpen_ = true;
}

void PrintJob::ClosePage() {
    if (std::exchange(pageIsOpen_, false)) Expect(library_.Page_Close(doc_), "Page_Close");
}

void PrintJob::Finish() {
    ClosePage();
    const int result = library_.Doc_Close(std::exchange(doc_, nullptr), true);
    library_.Lib_Uninitialize();
    Expect(result, "Doc_Close");
}

void PrintJob::Text(const TestRun& run) {
    Expect(library_.Wrt_TextOut(doc_, run.text.get(), &run.font, &run.file, run.clip, nullptr, &run.mix),
           "Wrt_TextOut");
}

void PrintJob::Fill(const KXPPath& path, COLORREF colour, const KXPPath* clip) {
    const KXPBrush brush{.kind = KXP_BRUSH_SOLID, .colour = colour};
    Path(path, &brush, nullptr, clip);
}

void PrintJob::Stroke(const KXPPath& path, COLORREF colour, uint16_t penWidth) {
    const KXPPen pen{.width = penWidth, .colour = colour};
    Path(path, nullptr, &pen);
}

void PrintJob::Path(const KXPPath& path, const KXPBrush* brush, const KXPPen* pen, const KXPPath* clip,
                    const KXPMix* mix, const POINT* brushOrigin) {
    Expect(library_.Wrt_Glyph(doc_, &path, clip, pen, brush, nullptr, brushOrigin, mix), "Wrt_Glyph");
}

void PrintJob::Image(const KXPBitmap& image, const RECT& dst, const KXPMix* mix, const KXPPath* clip,
                     const KXPBitmap* mask) {
    const KXPBltPos position{dst, {0, 0, image.width, image.height}};
    Expect(library_.Wrt_Image(doc_, &image, mask, clip, &position, mix), "Wrt_Image");
}

void PrintJob::Bands(const KXPBitmap& image, POINT topLeft, int scale) {
    KXPBitmap band = image;
    band.height = 1;
    band.dataSize = band.stride;
    for (int y = 0; y < image.height; ++y) {
        band.pixels = RowOf(image, y).data();
        const LONG top = topLeft.y + y * scale;
        Image(band, {topLeft.x, top, topLeft.x + image.width * scale, top + scale});
    }
}

void EditWritten(const wchar_t* path, const std::function<void(CKXPDoc& doc, CKXPObj& group)>& edit) {
    ByteBuffer bytes = LoadFile(path);
    CKXStreamMemFix in(bytes);
    CKXPDocFile file;
    if (!file.Load(in)) throw std::runtime_error("the written document does not load");
    edit(file.GetDoc(), *file.LoadPage(0)->GetChild(0)->GetChild(0));
    CKXStreamFile out;
    out.Open(path, KXFILE_WRITE);
    if (!file.Save(out)) throw std::runtime_error("the edited document cannot be saved");
}

std::vector<StoredPage> StoredPages(ByteBuffer file) {
    CKXStreamMemFix in(file);
    CKXPDocFile doc;
    if (!doc.Load(in)) throw std::runtime_error("the written document does not load");
    std::vector<StoredPage> pages;
    for (int n = 0; n < doc.GetDoc().GetPageCount(); ++n) {
        const CKXPPage& page = *doc.GetDoc().GetPage(n);
        const auto body = static_cast<size_t>(page.BodyStart());
        pages.push_back({body - CKXPPage::kHeadSize, body, page.StoredBodySize()});
    }
    return pages;
}

void LeaveMaskAlone(CKXPObj& object, const KXPBltPos& place) {
    object.SetAttr("IMGREF", Bytes());
    object.SetAttr("BLTPOS", Bytes());
    WriteMaskPosAttr(object, {.stretch = place});
}
