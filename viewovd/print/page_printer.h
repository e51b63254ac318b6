// Printing a document's pages, with the walk and the drawing that the screen uses.
#pragma once

#include <functional>

#include "gdiraster/drawing/drawing.h"
#include "viewovd/document.h"
#include "viewovd/print/printer.h"

class PagePrinter : PageVisitor {
public:
    // The cancel test is asked after every object.
    PagePrinter(ViewDocRecord& doc, CKXPrinter& printer, std::function<bool()> isCancelled);

    // Prints all the sheets of a page that exists, unless it is cancelled. Throws PrintFailure.
    void PrintPage(int page, const PrintSettings& settings);

private:
    bool IsBlank(int page, const PrintTile& tile) const;

    void Visit(const TextObject& object) override;
    void Visit(const PathObject& object) override;
    void Visit(const ImageObject& object) override;
    bool ShouldStop() override { return isCancelled_(); }

    ViewDocRecord& doc_;
    CKXPrinter& printer_;
    std::function<bool()> isCancelled_;
    Combining combining_;
    FontTable fonts_;
    GdiText text_;
};
