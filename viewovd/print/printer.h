// A printer's device context, with the document and the sheets on it. Every failure throws PrintFailure.
#pragma once

#include "platform/win/handle.h"
#include "platform/win/scope.h"
#include "viewovd/print/tiles.h"

class CKXPrinter : Pinned {
public:
    explicit CKXPrinter(std::wstring name);
    // A document that was not ended is aborted in the spooler.
    ~CKXPrinter();

    HDC dc() const { return dc_.get(); }
    // As the printer's own settings have it, however it is turned now.
    const Paper& GetPaper() const { return paper_; }
    int SheetCount() const { return sheets_; }

    void StartDocument(const std::wstring& name);
    void EndDocument();

    // After this the device context takes the page's units.
    void StartSheet(const PrintTile& tile);
    void EndPageWithImprint();

private:
    void TurnPaper(bool turned);
    void SetTileTransform(const PrintTile& tile) const;
    void DrawImprint() const;

    std::wstring name_;
    UniqueDC dc_;
    Paper paper_{};
    bool documentIsOpen_ = false;
    bool turned_ = false;
    int sheets_ = 0;
};
