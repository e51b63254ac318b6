// A copy of the viewer library that has the double of the PDF engine beside it.
#pragma once

#include "tests/kxviewer/hosted.h"
#include "tests/kxviewer/pdf_double.h"
#include "tests/support/test.h"

// The fixture of every test that uses the copy. Afterwards nothing may be left open.
struct WithPdfDouble {
    WithPdfDouble();
    ~WithPdfDouble();

    // Writes a document for the double, and answers its path.
    static std::wstring WritePdf(std::string_view lines, std::wstring_view path = L"");
    static ComPtr<IViewerDoc> OpenPdf(std::string_view lines) { return OpenDocument(WritePdf(lines)); }
    static std::string Repeated(std::string_view line, int count);

    // Waits until the control shows that colour there.
    [[nodiscard]] static bool Shows(const ControlHost& control, POINT point, COLORREF colour);

    PdfProbe& probe;
};

#define PDF_TEST(name) TEST_CASE_FIXTURE(WithPdfDouble, name)

using Events = std::vector<DISPID>;
