#include "tests/kxviewer/with_pdf_double.h"

#include <olectl.h>

#include "platform/win/library.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

namespace {

struct DoubleLibrary : Library {
    using Library::Library;
    LIBRARY_EXPORT(GetPdfProbe);
};

struct ServerLibrary : Library {
    using Library::Library;
    LIBRARY_EXPORT(DllRegisterServer);
};

PdfProbe& Install() {
    for (const std::wstring name : {L"KXViewer.dll", L"ViewOVD.dll"}) {
        REQUIRE(CopyFileW(BinPath(name).c_str(), name.c_str(), FALSE));
    }
    REQUIRE(CopyFileW(BesideModule(L"PdfEngine.dll").c_str(), L"PdfEngine.dll", FALSE));
    const auto inWorkingFolder = [](const wchar_t* name) {
        wchar_t path[MAX_PATH];
        return std::wstring(path, GetFullPathNameW(name, MAX_PATH, path, nullptr));
    };
    EnterApartment();
    REQUIRE(ServerLibrary(inWorkingFolder(L"KXViewer.dll")).DllRegisterServer() == S_OK);
    // Kept loaded, so that its counts outlast the viewer library.
    return *(new DoubleLibrary(inWorkingFolder(L"PdfEngine.dll")))->GetPdfProbe();
}

PdfProbe& InstalledProbe() {
    static PdfProbe& probe = Install();
    return probe;
}

}  // namespace

WithPdfDouble::WithPdfDouble() : probe(InstalledProbe()) {
    probe.renderings = probe.abortedRenderings = probe.overlappingCalls = probe.endedPages = 0;
    probe.endlessRendering = false;
}

WithPdfDouble::~WithPdfDouble() {
    CHECK(probe.openDocuments == 0);
    CHECK(probe.overlappingCalls == 0);
}

std::wstring WithPdfDouble::WritePdf(std::string_view lines, std::wstring_view path) {
    static int written = 0;
    const std::wstring chosen = path.empty() ? std::to_wstring(++written) + L".pdf" : std::wstring(path);
    const std::string content = "%PDF\n" + std::string(lines);
    SaveFile(chosen, ByteBuffer(content.begin(), content.end()));
    return chosen;
}

std::string WithPdfDouble::Repeated(std::string_view line, int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        lines += line;
    }
    return lines;
}

bool WithPdfDouble::Shows(const ControlHost& control, POINT point, COLORREF colour) {
    return WaitUntil([&] { return control.PixelAt(point.x, point.y) == colour; });
}
