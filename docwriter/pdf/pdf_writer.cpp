#include "docwriter/pdf/pdf_writer.h"

#include "docwriter/band_accumulator.h"
#include "docwriter/output_file.h"
#include "docwriter/pdf/mask_merge.h"
#include "docwriter/pdf/text.h"

namespace {

constexpr KXPPageInfo kBlankA4 = {.width = 595, .height = 842, .dpiX = 72, .dpiY = 72};

bool IsFlat(const RECT& box) {
    return box.left == box.right || box.top == box.bottom;
}

}  // namespace

struct CWrtPDF::OpenDocument {
    OpenDocument(const ImageEncoder& encoder, const InstalledFonts& installed)
        : pictures(doc, encoder), fonts(doc, installed) {}

    PdfDocument doc;
    PdfPictures pictures;
    PdfFonts fonts;
};

// Either bands or the steps of a merge are held back, never both, so that everything is drawn in its order.
struct CWrtPDF::OpenPage {
    OpenPage(OpenDocument& document, const KXPPageInfo& info)
        : page(document.doc, info), painter(page, document.pictures), merge(painter) {}

    PdfPage page;
    PdfPainter painter;
    PdfMaskMerge merge;
    BandAccumulator bands;
};

CWrtPDF::CWrtPDF(const ImageEncoder& encoder, const InstalledFonts& fonts)
    : encoder_(encoder), installedFonts_(fonts) {}

CWrtPDF::~CWrtPDF() = default;

// However the body ends, it leaves no error in the library.
template <class Body>
int CWrtPDF::Attempt(Body&& body, Blame blame) {
    const auto checked = [&] {
        const ScopeExit clearError([&] {
            if (document_) HPDF_ResetError(document_->doc.get());
        });
        body();
        if (document_) document_->doc.Check();
    };
    if (blame == Blame::EarlierCalls) {
        StoreOrNoteLoss(checked);
        return WRT_OK;
    }
    try {
        checked();
        return WRT_OK;
    } catch (const PdfError& error) {
        return error.Result();
    }
}

void CWrtPDF::PdfFlushBands() {
    Attempt(
        [&] {
            if (const auto composed = page_->bands.ComposeBands()) {
                page_->painter.DrawImage(*composed->image, composed->mask.get(), nullptr, composed->box);
            }
        },
        Blame::EarlierCalls);
}

void CWrtPDF::FlushSteps() {
    Attempt([&] { page_->merge.Flush(); }, Blame::EarlierCalls);
}

int CWrtPDF::Open(const std::wstring& path) {
    if (!CanSaveTo(path)) return WRT_FAILED;
    path_ = path;
    return Attempt([&] { document_ = std::make_unique<OpenDocument>(encoder_, installedFonts_); });
}

int CWrtPDF::Close(bool keep) {
    const ScopeExit release([&] {
        page_.reset();
        document_.reset();
    });
    if (!document_ || !keep) return WRT_OK;

    // No reader opens a document without pages.
    if (!HPDF_GetCurrentPage(document_->doc.get())) PageCreate(kBlankA4);
    FinishPage();
    const bool saved = SaveWhole(path_, [&](CKXStream& file) {
        document_->fonts.Finish();
        document_->doc.Save(file);
        return true;
    });
    return saved ? ReportLoss() : WRT_FAILED;
}

int CWrtPDF::PageCreate(const KXPPageInfo& info) {
    if (!document_) return WRT_NOTHING;
    if (page_) return WRT_OK;
    return StartPage([&] { return Attempt([&] { page_ = std::make_unique<OpenPage>(*document_, info); }); });
}

int CWrtPDF::PageClose() {
    if (EndPageRefusal()) return WRT_NOTHING;
    FinishPage();
    return ReportLoss();
}

void CWrtPDF::FinishPage() {
    if (!page_) return;
    PdfFlushBands();
    FlushSteps();
    Attempt([&] { page_->page.Finish(); }, Blame::EarlierCalls);
    page_.reset();
}

int CWrtPDF::TextOut(const KXPText& text, const KXFontInfo& font, const KXFontFile* fontFile, const KXPPath* clip,
                     const KXPBack*, const KXPMix* mix) {
    if (!page_) return WithoutPage();
    return Attempt([&] {
        PdfFlushBands();
        FlushSteps();
        if (text.flags & KXP_TEXT_VERTICAL) throw PdfError(WRT_UNSUPPORTED, "the text is vertical");
        PdfFontEntry& face = document_->fonts.Find(font.name2, fontFile && fontFile->embed);
        DrawPdfText(page_->page, face, text, font, clip, mix);
    });
}

int CWrtPDF::Glyph(const KXPPath& path, const KXPPath* clip, const KXPPen* pen, const KXPBrush* brush,
                   const KXPBitmap* mask, const POINT* brushOrigin, const KXPMix* mix) {
    if (!page_) return WithoutPage();
    return Attempt([&] {
        if (!PathBounds(path)) return;
        const bool isSolid = IsBrushOfKind(brush, KXP_BRUSH_SOLID);
        const bool isPatterned = IsBrushOfKind(brush, KXP_BRUSH_PATTERN);
        if (isPatterned) document_->pictures.Require(brush->pattern ? *brush->pattern : KXPBitmap{});

        PdfFlushBands();
        const bool isStep = !pen && !mask;
        if (isStep && isSolid && HasRop(mix, KXP_ROP_PATINVERT)) {
            Attempt([&] { page_->merge.Xor(PdfPendingOp::OfPath(path, clip, *brush, brushOrigin)); },
                    Blame::EarlierCalls);
        } else if (isStep && (isSolid || isPatterned) && HasRop(mix, KXP_ROP_MASKPAT)) {
            Attempt([&] { page_->merge.And(PdfPendingOp::OfPath(path, clip, *brush, brushOrigin)); },
                    Blame::EarlierCalls);
        } else {
            FlushSteps();
            page_->painter.DrawPath(path, clip, pen, brush, RasterOp::OfPath(mix),
                                    brushOrigin ? *brushOrigin : POINT{});
        }
    });
}

int CWrtPDF::Image(const KXPBitmap& image, const KXPBitmap* mask, const KXPPath* clip, const KXPBltPos& position,
                   const KXPMix* mix) {
    if (!page_) return WithoutPage();
    return Attempt([&] {
        OpenPage& open = *page_;
        document_->pictures.Require(image);
        if (mask && (!IsWellFormed(*mask) || mask->bitsPerPixel != 1)) throw PdfError(WRT_UNSUPPORTED, "a bad mask");
        if (IsFlat(position.src)) throw PdfError(WRT_UNSUPPORTED, "the image has no source");
        if (IsFlat(position.dst)) return;

        if (IsBand(image, mask, clip, mix)) {
            FlushSteps();
            if (open.bands.Offer(image, position, [&] { PdfFlushBands(); })) return;
        }
        PdfFlushBands();
        if (!mask && HasRop(mix, KXP_ROP_SRCINVERT)) {
            Attempt([&] { open.merge.Xor(PdfPendingOp::OfImage(image, clip, position)); }, Blame::EarlierCalls);
            return;
        }
        if (!mask && HasRop(mix, KXP_ROP_SRCAND)) {
            Attempt([&] { open.merge.And(PdfPendingOp::OfImage(image, clip, position)); }, Blame::EarlierCalls);
            return;
        }

        FlushSteps();
        if (!mask && HasColourKey(mix)) {
            open.painter.DrawImage(image, MaskOutColour(image, mix->transparent).get(), clip, position);
        } else {
            open.painter.DrawImage(image, mask, clip, position, RasterOp::OfImage(mix));
        }
    });
}
