// What the job interface asks of the writer of one output format.
#pragma once

#include <string>
#include <utility>

#include "api/doc_writer.h"
#include "core/path.h"
#include "platform/win/scope.h"

// One document. Every operation answers a WRT_* code, and may throw, which counts as WRT_FAILED. A drawing operation
// that does not answer WRT_OK has stored nothing. Pointers may be null, and bitmaps are not yet checked.
//
// Bands and masking steps are answered before they are stored. When they cannot be stored after all, the next
// PageClose answers WRT_UNSUPPORTED, or else Close does; the rest of the page and of the document is stored.
//
// A page that could not be started, for whatever reason, is refused all the way: its drawing calls and its PageClose
// answer WRT_NOTHING.
//
// Writers show no window: the job interface tells the user when Open or Close answers WRT_FAILED, or throws
// std::bad_alloc.
class CWrtBase : Pinned {
public:
    virtual ~CWrtBase() = default;

    // Leaves a file that is at the path as it is; see output_file.h.
    virtual int Open(const std::wstring& path) = 0;
    // Saves the document if it is to be kept. A writer that is destroyed without this saves nothing.
    virtual int Close(bool keep) = 0;

    virtual int PageCreate(const KXPPageInfo& info) = 0;
    virtual int PageClose() = 0;

    // The run has its text and its steps, and the font has both names.
    virtual int TextOut(const KXPText& text, const KXFontInfo& font, const KXFontFile* fontFile, const KXPPath* clip,
                        const KXPBack* back, const KXPMix* mix) = 0;
    virtual int Glyph(const KXPPath& path, const KXPPath* clip, const KXPPen* pen, const KXPBrush* brush,
                      const KXPBitmap* mask, const POINT* brushOrigin, const KXPMix* mix) = 0;
    virtual int Image(const KXPBitmap& image, const KXPBitmap* mask, const KXPPath* clip, const KXPBltPos& position,
                      const KXPMix* mix) = 0;

protected:
    // Stores what was held back, which throws when it fails. The call that happens to ask for it is not to fail too.
    template <class Store>
    void StoreOrNoteLoss(Store&& store) noexcept {
        hasUnreportedLoss_ |= Guarded(true, [&] {
            store();
            return false;
        });
    }

    int ReportLoss() { return std::exchange(hasUnreportedLoss_, false) ? WRT_UNSUPPORTED : WRT_OK; }

    // Whatever the start throws refuses the page, as does an answer other than WRT_OK.
    template <class Start>
    int StartPage(Start&& start) noexcept {
        isPageRefused_ = true;
        const int result = Guarded(WRT_FAILED, start);
        isPageRefused_ = result != WRT_OK;
        return result;
    }

    bool IsPageRefused() const { return isPageRefused_; }
    // What a drawing call answers outside a page.
    int WithoutPage() const { return isPageRefused_ ? WRT_NOTHING : WRT_OK; }
    // Whether the page that ends now was refused.
    bool EndPageRefusal() { return std::exchange(isPageRefused_, false); }

private:
    bool hasUnreportedLoss_ = false;
    bool isPageRefused_ = false;  // until the PageClose of that page
};

// A clip without figures is the same as none.
inline bool IsClipped(const KXPPath* clip) {
    return clip && !FiguresOf(*clip).empty();
}

inline bool IsBrushOfKind(const KXPBrush* brush, uint16_t kind) {
    return brush && brush->kind == kind;
}

inline bool HasColourKey(const KXPMix* mix) {
    return mix && (mix->flags & KXP_MIX_TRANSPARENT);
}

inline bool HasRop(const KXPMix* mix, uint32_t rop4) {
    return mix && (mix->flags & KXP_MIX_ROP) && mix->rop4 == rop4;
}
