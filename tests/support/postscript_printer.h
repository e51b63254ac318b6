// A real printer: Wine's PostScript driver, which prints to a file in the working folder, and Ghostscript to draw it.
#pragma once

#include <vector>

#include "platform/win/scope.h"
#include "tests/support/pdf_judge.h"

// It prints on A4 at 600 dpi, right up to the edges, and is installed for as long as this lives.
class PostScriptPrinter : Pinned {
public:
    static constexpr wchar_t kDriver[] = L"Test PostScript";

    explicit PostScriptPrinter(std::wstring name = L"Test Printer", const std::wstring& file = L"printed.ps");
    ~PostScriptPrinter() { Remove(); }

    const std::wstring& Name() const { return name_; }
    void MakeDefault() const;
    void Remove();

    // The sheets of the last job, as they lie in the tray: a landscape one is seen on its side. None when no job has
    // come out since the last call.
    std::vector<RenderedPage> TakeSheets(int dpi) const;

private:
    std::wstring name_;
    std::wstring file_;
};
