#include "tests/support/pdf_judge.h"

#include <algorithm>
#include <sstream>

#include "platform/win/handle.h"
#include "platform/win/text.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"
#include "tests/support/wait.h"

namespace {

constexpr int kFaintestInk = 64;

std::string TakeFile(const wchar_t* path) {
    const ByteBuffer bytes = LoadFile(path);
    DeleteFileW(path);
    return {bytes.begin(), bytes.end()};
}

}  // namespace

std::wstring WordsOf(std::wstring_view text) {
    constexpr std::wstring_view kBlanks = L" \t\n\v\f\r";
    std::wstring words;
    for (size_t first = text.find_first_not_of(kBlanks); first != text.npos;) {
        const size_t end = std::min(text.find_first_of(kBlanks, first), text.size());
        words += (words.empty() ? L"" : L" ") + std::wstring(text.substr(first, end - first));
        first = text.find_first_not_of(kBlanks, end);
    }
    return words;
}

// Wine starts a program of the host but gives no handle to wait for, so a file tells of its end.
std::string RunOnHost(const std::string& command) {
    const std::string script = "export LC_ALL=C.UTF-8\n(" + command +
                               ") >host.out 2>host.err || echo \"exit code $?\" >>host.err\n: >host.done\n";
    SaveFile(L"host.sh", BytesAt(script.data(), script.size()));
    wchar_t commandLine[] = L"sh host.sh";
    STARTUPINFOW startup{.cb = sizeof startup};
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(L"Z:\\bin\\sh", commandLine, nullptr, nullptr, false, 0, nullptr, nullptr, &startup,
                        &started) ||
        !WaitUntil([] { return DeleteFileW(L"host.done"); })) {
        throw std::runtime_error("the host did not run " + command);
    }
    std::string output = TakeFile(L"host.out");
    if (const std::string errors = TakeFile(L"host.err"); !errors.empty()) {
        throw std::runtime_error(command + ": " + errors);
    }
    return output;
}

// The header may hold comments, as Ghostscript's does.
RenderedPage::RenderedPage(std::string ppm) : pixels_(std::move(ppm)) {
    constexpr size_t kLongestHeader = 256;
    std::istringstream header(pixels_.substr(0, kLongestHeader));
    const auto word = [&] {
        std::string word;
        while (header >> word && word.starts_with('#')) {
            std::getline(header, word);
        }
        return word;
    };
    const std::string format = word();
    std::istringstream(word()) >> size_.cx;
    std::istringstream(word()) >> size_.cy;
    const size_t length = 3 * size_.cx * size_.cy;
    if (format != "P6" || length >= pixels_.size()) throw std::runtime_error("no page was rendered");
    pixels_.erase(0, pixels_.size() - length);
}

COLORREF RenderedPage::At(int x, int y) const {
    if (x < 0 || x >= size_.cx || y < 0 || y >= size_.cy) throw std::out_of_range("the place is not on the page");
    const char* pixel = &pixels_[3 * (y * size_.cx + x)];
    return RGB(pixel[0], pixel[1], pixel[2]);
}

RECT RenderedPage::InkBounds(RECT area) const {
    RECT bounds{};
    for (LONG y = area.top; y < std::min(area.bottom, size_.cy); ++y) {
        for (LONG x = area.left; x < std::min(area.right, size_.cx); ++x) {
            const RECT pixel{x, y, x + 1, y + 1};
            if (ColourDistance(At(x, y), RGB(255, 255, 255)) >= kFaintestInk) UnionRect(&bounds, &bounds, &pixel);
        }
    }
    return bounds;
}

PdfJudge::PdfJudge(std::wstring_view path) : file_(" '" + WideToAnsi(path, CP_UTF8) + "'") {
    Ask("qpdf --check");
}

std::wstring PdfJudge::Text() const {
    return WordsOf(AnsiToWide(RunOnHost("pdftotext -raw" + file_ + " -"), CP_UTF8));
}

std::wstring PdfJudge::GhostscriptText() const {
    return WordsOf(AnsiToWide(Ask("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=-"), CP_UTF8));
}

RenderedPage PdfJudge::Render(int dpi, int page) const {
    return RenderedPage(Ask("pdftoppm -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page)));
}

std::string PdfJudge::Ask(const std::string& command) const {
    return RunOnHost(command + file_);
}

std::string PdfJudge::Source() const {
    return RunOnHost("qpdf --qdf" + file_ + " -");
}

size_t CountOf(std::string_view part, std::string_view text) {
    size_t count = 0;
    for (size_t at = text.find(part); at != text.npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}
