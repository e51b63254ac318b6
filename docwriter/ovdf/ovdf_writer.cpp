#include "docwriter/ovdf/ovdf_writer.h"

#include "core/attributes.h"
#include "docwriter/output_file.h"

namespace {

constexpr char kProducer[] = "Orvela Writer";

CKXPDocFile NewDocument() {
    CKXPDocFile document;
    document.InitNew();
    document.GetDoc().GetFontList()->SetFlags(KXP_FLAG_COMPRESSED);
    document.SetInfo("Producer", BytesOf(kProducer));
    return document;
}

void SetClip(CKXPObj& object, const KXPPath* clip) {
    if (clip) WritePathAttr(object, "CLIP", *clip);
}

void SetMix(CKXPObj& object, const KXPMix* mix) {
    if (mix) WriteMixAttr(object, *mix);
}

}  // namespace

CWrtKXP::CWrtKXP(const ImageEncoder& encoder)
    : encoder_(encoder),
      document_(NewDocument()),
      fonts_(*document_.GetDoc().GetFontList()),
      images_(*document_.GetDoc().GetImageList(), encoder) {}

int CWrtKXP::Open(const std::wstring& path) {
    path_ = path;
    if (!CanSaveTo(path)) return WRT_FAILED;
    spill_ = std::make_unique<PageSpill>();
    return WRT_OK;
}

int CWrtKXP::Close(bool keep) {
    if (!keep) return WRT_OK;
    FinishPage();
    fonts_.WriteFontData();
    return SaveWhole(path_, [this](CKXStream& file) { return document_.Save(file); }) ? ReportLoss() : WRT_FAILED;
}

int CWrtKXP::PageCreate(const KXPPageInfo& info) {
    return StartPage([&] {
        FinishPage();
        auto page = std::make_unique<OpenPage>();
        page->node.SetFlags(KXP_FLAG_COMPRESSED);
        page->node.GetPageInfo() = info;
        page_ = std::move(page);
        return WRT_OK;
    });
}

int CWrtKXP::PageClose() {
    if (EndPageRefusal()) return WRT_NOTHING;
    FinishPage();
    return ReportLoss();
}

// A page that cannot be finished for want of memory stays open, and is finished by the next PageCreate or Close.
void CWrtKXP::FinishPage() {
    if (!page_) return;
    FlushImageBands();
    document_.GetDoc().AddChild(std::make_unique<PackedPage>(page_->node, spill_.get()));
    page_.reset();
}

int CWrtKXP::TextOut(const KXPText& text, const KXFontInfo& font, const KXFontFile* fontFile, const KXPPath* clip,
                     const KXPBack* back, const KXPMix* mix) {
    if (IsPageRefused()) return WithoutPage();
    if (page_) FlushImageBands();
    std::optional<GlyphSource> glyphs;
    if (fontFile && fontFile->embed) {
        auto opened = GlyphSource::Open(font, *fontFile);
        if (const int* refusal = std::get_if<int>(&opened)) return *refusal;
        glyphs = std::get<GlyphSource>(std::move(opened));
    }
    if (!page_) return WRT_OK;

    FontStore::Entry& entry = fonts_.GetOrAddFont(font);
    if (glyphs) glyphs->AddOutlines(text.text, entry.font);
    auto object = std::make_unique<CKXPObj>(KXP_OBJ_TEXT);
    WritePlainAttr(*object, "FONTREF", entry.id);
    WriteTextAttr(*object, text);
    SetClip(*object, clip);
    if (back) WritePlainAttr(*object, "BACK", *back);
    SetMix(*object, mix);
    page_->group.AddChild(std::move(object));
    return WRT_OK;
}

int CWrtKXP::Glyph(const KXPPath& path, const KXPPath* clip, const KXPPen* pen, const KXPBrush* brush,
                   const KXPBitmap* mask, const POINT* brushOrigin, const KXPMix* mix) {
    if (IsPageRefused() || !page_) return WithoutPage();
    // Asked first, so that a refused call does not leave its mask behind.
    const bool hasPattern = IsBrushOfKind(brush, KXP_BRUSH_PATTERN);
    if (hasPattern && !(brush->pattern && encoder_.CanEncode(*brush->pattern))) return WRT_UNSUPPORTED;
    FlushImageBands();
    auto object = std::make_unique<CKXPObj>(KXP_OBJ_PATH);
    WritePathAttr(*object, "PATH", path);
    if (!SetMask(*object, mask)) return WRT_UNSUPPORTED;
    SetClip(*object, clip);
    if (brush && !SetBrush(*object, *brush, brushOrigin)) return WRT_UNSUPPORTED;
    if (pen) WritePlainAttr(*object, "PEN", *pen);
    SetMix(*object, mix);
    page_->folder.AddPath(std::move(object), path, mix);
    return WRT_OK;
}

int CWrtKXP::Image(const KXPBitmap& image, const KXPBitmap* mask, const KXPPath* clip, const KXPBltPos& position,
                   const KXPMix* mix) {
    if (IsPageRefused() || !page_) return WithoutPage();
    // Asked now, because a band is encoded only after its call has been answered.
    if (!encoder_.CanEncode(image) || (mask && !encoder_.CanEncode(*mask))) return WRT_UNSUPPORTED;
    if (IsBand(image, mask, clip, mix) && page_->bands.Offer(image, position, [this] { FlushImageBands(); })) {
        return WRT_OK;
    }
    FlushImageBands();
    auto object = std::make_unique<CKXPObj>(KXP_OBJ_IMAGEREF);
    if (!SetImage(*object, image, mask, mix)) return WRT_UNSUPPORTED;
    SetClip(*object, clip);
    WritePlainAttr(*object, "BLTPOS", position);
    SetMix(*object, mix);
    page_->folder.AddImage(std::move(object), image, mix);
    return WRT_OK;
}

bool CWrtKXP::SetImage(CKXPObj& object, const KXPBitmap& image, const KXPBitmap* mask, const KXPMix* mix) {
    // A colour key matches no pixel that JPEG has touched.
    const auto id = images_.AddImage(image, HasColourKey(mix) ? Colours::Exact : Colours::Close);
    if (id) WritePlainAttr(object, "IMGREF", *id);
    return id && SetMask(object, mask);
}

bool CWrtKXP::SetMask(CKXPObj& object, const KXPBitmap* mask) {
    if (!mask) return true;
    const auto id = images_.AddMask(*mask);
    if (id) WritePlainAttr(object, "MASKREF", *id);
    return id.has_value();
}

bool CWrtKXP::SetBrush(CKXPObj& object, const KXPBrush& brush, const POINT* origin) {
    if (origin) WritePlainAttr(object, "BRPOS", *origin);
    if (brush.kind == KXP_BRUSH_SOLID) WriteBrushAttr(object, {brush.kind, brush.colour});
    if (brush.kind != KXP_BRUSH_PATTERN) return true;
    const auto id = images_.AddImage(*brush.pattern);
    if (id) WriteBrushAttr(object, {brush.kind, *id});
    return id.has_value();
}

void CWrtKXP::FlushImageBands() {
    StoreOrNoteLoss([this] {
        const auto composed = page_->bands.ComposeBands();
        if (!composed) return;
        auto object = std::make_unique<CKXPObj>(KXP_OBJ_IMAGEREF);
        if (!SetImage(*object, *composed->image, composed->mask.get(), nullptr)) {
            throw WriteFailed("the bands cannot be encoded");
        }
        WriteMaskPosAttr(*object, {.stretch = composed->box});
        WritePlainAttr(*object, "BLTPOS", composed->box);
        page_->group.AddChild(std::move(object));
    });
}
