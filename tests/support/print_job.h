// Writes a document through the real DocWriter.dll, without a dialog. The test says NEEDS queue.
//
//     PrintJob job(L"hello.ovdf");  // or .pdf
//     job.NewPage();
//     job.Text(300, 400, L"Hello", {.size = 100});
//     job.Box({300, 450, 900, 460}, RGB(200, 0, 0));
//     job.Finish();
#pragma once

#include <functional>

#include "core/attributes.h"
#include "core/bitmap.h"
#include "core/tree.h"
#include "platform/win/bindings.h"
#include "tests/support/test_font.h"

constexpr KXPPageInfo kA4Page{.width = 2480, .height = 3508, .dpiX = 300, .dpiY = 300};

// Loaded for as long as the program runs.
const DocWriterLibrary& DocWriter();

struct TextStyle {
    int size = 50;  // the em, in page units
    COLORREF colour = RGB(0, 0, 0);
    uint16_t flags = 0;  // KXP_TEXT_*
    double degrees = 0;  // counter-clockwise
    bool embed = true;
    const TestFont* font = &TestFont::Sans();
    const KXPPath* clip = nullptr;
};

// The arguments of Wrt_TextOut for a run with the font's own advances, whose baseline starts at (x, y).
struct TestRun {
    TestRun(int x, int y, std::wstring_view characters, const TextStyle& style = {});

    OwnedText text;
    KXFontInfo font;
    KXFontFile file;
    const KXPPath* clip;
    KXPMix mix;
};

// One at a time. Every operation throws unless DocWriter answers WRT_OK; to see its answers, call it with doc().
class PrintJob : Pinned {
public:
    // Overwrites the file. The queue's other settings stay as they are.
    explicit PrintJob(const std::wstring& path, const DocWriterLibrary& library = DocWriter());
    // Aborts a job that was not finished.
    ~PrintJob();

    WrtDocHandle* doc() const { return doc_; }

    // Closes the page before it.
    void NewPage(const KXPPageInfo& page = kA4Page);
    void Finish();

    void Text(const TestRun& run);
    void Text(int x, int y, std::wstring_view text, const TextStyle& style = {}) { Text({x, y, text, style}); }

    void Box(const RECT& box, COLORREF colour) { Fill(*OwnedPath::Box(box), colour); }
    void Fill(const KXPPath& path, COLORREF colour, const KXPPath* clip = nullptr);
    void Stroke(const KXPPath& path, COLORREF colour, uint16_t penWidth = 1);
    void Path(const KXPPath& path, const KXPBrush* brush, const KXPPen* pen = nullptr, const KXPPath* clip = nullptr,
              const KXPMix* mix = nullptr, const POINT* brushOrigin = nullptr);

    // The whole image, stretched.
    void Image(const KXPBitmap& image, const RECT& dst, const KXPMix* mix = nullptr, const KXPPath* clip = nullptr,
               const KXPBitmap* mask = nullptr);
    // Row by row, as drivers send large pictures, with scale page units to a pixel.
    void Bands(const KXPBitmap& image, POINT topLeft, int scale = 1);

private:
    void ClosePage();

    const DocWriterLibrary& library_;
    WrtDocHandle* doc_;
    bool pageIsOpen_ = false;
};

// Changes what a written document holds: its tree, and the first group of its first page.
void EditWritten(const wchar_t* path, const std::function<void(CKXPDoc& doc, CKXPObj& group)>& edit);

// Where a written page's record lies in its file: its head, and its body after it.
struct StoredPage {
    size_t head;
    size_t body;
    uint32_t bodySize;
};
std::vector<StoredPage> StoredPages(ByteBuffer file);

// Takes an image object's image away, and gives its mask a place of its own.
void LeaveMaskAlone(CKXPObj& object, const KXPBltPos& place);

constexpr KXPMix RopMix(uint32_t rop4) {
    return {.flags = KXP_MIX_ROP, .rop4 = rop4};
}
