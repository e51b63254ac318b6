#include "viewovd/print/page_printer.h"

#include "core/culling.h"
#include "raster/plug_in.h"
#include "viewovd/print/failure.h"
#include "viewovd/print/postscript.h"

namespace {

// The same as the plug-ins', because the images are kept for the screen and the printer together.
constexpr BitmapDemand kDemand{kRasterBottomUp, kRasterFormats};

// Stops the walk at the first object that reaches into a window.
class ObjectFinder : public PageVisitor {
public:
    ObjectFinder(const RECT& window, const FontTable& fonts) : window_(window), fonts_(fonts) {}

private:
    void Visit(const TextObject& object) override {
        auto run = TextRun::Resolve(object, fonts_);
        if (!run) return;
        window_.DropCulledChars(*run);
        found_ = !run->chars.empty();
    }
    void Visit(const PathObject& object) override { found_ = !window_.Culls(object); }
    void Visit(const ImageObject& object) override { found_ = !window_.Culls(object); }
    bool ShouldStop() override { return found_; }

    ClipWindow window_;
    const FontTable& fonts_;
    bool found_ = false;
};

}  // namespace

PagePrinter::PagePrinter(ViewDocRecord& doc, CKXPrinter& printer, std::function<bool()> isCancelled)
    : doc_(doc),
      printer_(printer),
      isCancelled_(std::move(isCancelled)),
      combining_(IsPostScript(printer.dc()) ? Combining::ClipsOnly : Combining::RasterOperations),
      fonts_(doc.Fonts()) {}

void PagePrinter::PrintPage(int page, const PrintSettings& settings) {
    const ScopeExit end([&] { doc_.EndPage(page); });
    if (doc_.StartPage(page) != VR_OK) throw PrintFailure{PrintFailure::DamagedPage};
    const std::vector<PrintTile> tiles = LayoutTiles(printer_.GetPaper(), *doc_.PageInfo(page), settings);
    if (tiles.empty()) throw PrintFailure{PrintFailure::PageTooLarge};
    for (const PrintTile& tile : tiles) {
        if (tile.remnant && IsBlank(page, tile)) return;
        printer_.StartSheet(tile);
        if (!doc_.VisitPage(page, kDemand, *this) || isCancelled_()) return;
        printer_.EndPageWithImprint();
    }
}

// Of this sheet and all that follow it.
bool PagePrinter::IsBlank(int page, const PrintTile& tile) const {
    const KXPPageInfo& info = *doc_.PageInfo(page);
    ObjectFinder finder({-tile.originX, -tile.originY, static_cast<LONG>(info.width), static_cast<LONG>(info.height)},
                        fonts_);
    return doc_.VisitPage(page, kDemand, finder);
}

void PagePrinter::Visit(const TextObject& object) {
    if (const auto run = TextRun::Resolve(object, fonts_)) text_.Draw(printer_.dc(), *run);
}

void PagePrinter::Visit(const PathObject& object) {
    GdiDrawPath(printer_.dc(), object, combining_);
}

void PagePrinter::Visit(const ImageObject& object) {
    GdiDrawImage(printer_.dc(), object, combining_);
}
