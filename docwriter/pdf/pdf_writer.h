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

    // Whose answer a failure is: that of the present call, or a loss of what earlier calls were answered for, which
    // the next PageClose or Close reports.
    enum class Blame { PresentCall, EarlierCalls };

    // The writer's one error policy. What the body throws as a PdfError is the answer, when the present call is to
    // blame; otherwise whatever it throws is noted as a loss.
    template <class Body>
    int Attempt(Body&& body, Blame blame = Blame::PresentCall);

    void PdfFlushBands();
    void FlushSteps();
    void FinishPage();

    const ImageEncoder& encoder_;
    const InstalledFonts& installedFonts_;
    std::wstring path_;
    std::unique_ptr<OpenDocument> document_;
    std::unique_ptr<OpenPage> page_;
};
