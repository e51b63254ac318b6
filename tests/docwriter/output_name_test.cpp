#include "docwriter/output_name.h"

#include <tuple>

#include "tests/support/test.h"

using Case = std::pair<std::wstring, std::wstring>;

TEST_CASE("the suggested name drops what office programs add, and is one that a file can have") {
    const Case cases[] = {
        {L"Microsoft Word - Report.final.docx", L"Report.final"},
        {L"Microsoft Word - notes", L"notes"},
        {L"Microsoft PowerPoint - talk.ppt", L"talk"},
        {L"Visio-plan.vsd", L"plan"},
        {L"microsoft word - a.doc", L"microsoft word - a.doc"},
        {L"budget.XLS", L"budget"},
        {L"flyer.pub", L"flyer"},
        {L"picture.png", L"picture.png"},
        {L".xls", L""},
        {L"http://example.org/?q", L"http___example.org__q"},
    };
    for (const auto& [jobName, suggested] : cases) {
        CHECK(SuggestedName(jobName) == suggested);
    }
}

TEST_CASE("an automatic name stays in its folder") {
    const Case cases[] = {
        {L"Microsoft Word - a.doc", L"Microsoft Word - a.doc"},
        {L"..\\../up.pdf", L".._.._up.pdf"},
        {L"C:\\boot.ini", L"C__boot.ini"},
        {L"a.exe:b.pdf", L"a.exe_b.pdf"},
        {L"<\"|*\t>", L"______"},
        {L"..", L"._"},
        {L"run.bat ", L"run.bat_"},
        {L"", L"_"},
        {L"nul", L"_nul"},
        {L"Con .tar.pdf", L"_Con .tar.pdf"},
        {L"LPT1.pdf", L"_LPT1.pdf"},
        {L"com\u00B2", L"_com\u00B2"},
        {L"console.pdf", L"console.pdf"},
        {L"COM10", L"COM10"},
        {std::wstring(400, L'x') + L".pdf", std::wstring(248, L'x') + L".pdf"},
        {std::wstring(251, L'x') + L"\U0001F600", std::wstring(251, L'x')},
    };
    for (const auto& [jobName, fileName] : cases) {
        CHECK(AutomaticPath(L"D:\\out\\", jobName) == L"D:\\out\\" + fileName);
    }
}

TEST_CASE("the extension chooses the format, and only our own two are opened") {
    CHECK(WithExtension(L"C:\\report", OutputFormat::Pdf) == L"C:\\report.pdf");
    CHECK(WithExtension(L"C:\\report.PDF", OutputFormat::Pdf) == L"C:\\report.PDF");
    CHECK(WithExtension(L"C:\\report.pdf", OutputFormat::Ovdf) == L"C:\\report.pdf.ovdf");

    const std::tuple<std::wstring, OutputFormat, bool> cases[] = {
        {L"a.PdF", OutputFormat::Pdf, true},   {L"a.pdfx", OutputFormat::Pdf, false},
        {L"a.OVDF", OutputFormat::Ovdf, true}, {L"a.pd", OutputFormat::Ovdf, false},
        {L"pdf", OutputFormat::Ovdf, false},   {L"a.pdf.exe", OutputFormat::Ovdf, false},
    };
    for (const auto& [path, format, opens] : cases) {
        CHECK(FormatOf(path) == format);
        CHECK(IsSafeToOpen(path) == opens);
    }
}
