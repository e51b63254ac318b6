// The writer of OVDF documents. It builds the document's tree in memory and saves it when the job ends.
#pragma once

#include "core/doc_file.h"
#include "docwriter/band_accumulator.h"
#include "docwriter/ovdf/font_store.h"
#include "docwriter/ovdf/image_store.h"
#include "docwriter/ovdf/mask_folder.h"
#include "docwriter/ovdf/packed_page.h"
#include "docwriter/writer.h"

class CWrtKXP : public CWrtBase {
public:
    explicit CWrtKXP(const ImageEncoder& encoder);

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
    struct OpenPage {
        CKXPPage node;
        CKXPGroup& group = node.AddNewChild<CKXPLayer>().AddNewChild<CKXPGroup>();
        MaskFolder folder{group};
        BandAccumulator bands;
    };

    // These answer false for a bitmap that cannot be encoded. The mask may be null.
    bool SetImage(CKXPObj& object, const KXPBitmap& image, const KXPBitmap* mask, const KXPMix* mix);
    bool SetMask(CKXPObj& object, const KXPBitmap* mask);
    bool SetBrush(CKXPObj& object, const KXPBrush& brush, const POINT* origin);

    void FlushImageBands();
    void FinishPage();

    const ImageEncoder& encoder_;
    std::wstring path_;
    std::unique_ptr<PageSpill> spill_;  // before the pages that are kept in it
    CKXPDocFile document_;
    FontStore fonts_;
    ImageStore images_;
    std::unique_ptr<OpenPage> page_;
};
