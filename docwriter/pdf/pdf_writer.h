// The writer of PDF documents.
#pragma once

#include <memory>

#include "docwriter/image_encoder.h"
#include "docwriter/truetype/installed_fonts.h"
#include "docwriter/writer.h"

class CWrtPDF final : public CWrtBase {
public:
    // Both must outlast the writer.
    CWrtPDF(const ImageEncoder& encoder, const InstalledFonts& fonts);
    ~CWrtPDF() override;

    int Open(const std::wstring& path) override;
    int Close(bool keep) override;

    int PageCreate(const KXPPageInfo& info) override;
    int PageClose() override;

    int TextOut(const KXPText& text, const KXFontInfo& font, const KXFontFile* fontFile, const KXPPath* clip,
                const KXPBack* back, const KXPMix* mix) override;
    int Glyph(const KXPPath& path, const KXPPath* clip, const KXPPen* pen, const KXPBrush* brush, const KXPBitmap* mask,
              const POINT* brushOrigin, const KXPMix* mix) override;
    int Image(const KXPBitmap& image, const KXPBitmap* mask, const KXPPath* clip, const KXPBltPos& position,
              const KXPMix* mix) override;

private:
    struct OpenDocument;
    struct OpenPage;

    template <class Body>
    void Draw(Body&& body);
    // What the body throws is the result of the present call.
    template <class Body>
    int OnPage(Body&& body);
    // What the body throws is a loss of what earlier calls gave.
    template <class Body>
    void DrawHeld(Body&& body);

    void PdfFlushBands();
    void FlushSteps();
    void FinishPage();

    const ImageEncoder& encoder_;
    const InstalledFonts& installedFonts_;
    std::wstring path_;
    std::unique_ptr<OpenDocument> document_;
    std::unique_ptr<OpenPage> page_;
};
