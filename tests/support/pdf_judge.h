// A PDF file as programs that we did not write see it: qpdf and Poppler's tools, run on the machine that hosts Wine.
#pragma once

#include <windows.h>

#include <string>

#include "core/bytes.h"

// Runs a shell command in the working folder, and answers its output. Throws when the command fails or writes to
// standard error, as these tools do for anything that they find amiss.
std::string RunOnHost(const std::string& command);

class RenderedPage {
public:
    // From a binary PPM file.
    explicit RenderedPage(std::string ppm);

    SIZE Size() const { return size_; }
    COLORREF At(int x, int y) const;
    // The smallest box around what is not nearly white, within an area; empty when there is nothing.
    RECT InkBounds(RECT area = {0, 0, LONG_MAX, LONG_MAX}) const;

private:
    SIZE size_{};
    std::string pixels_;
};

class PdfJudge {
public:
    // Throws unless "qpdf --check" is content.
    explicit PdfJudge(std::wstring_view path);

    // The words, with one space between them: as Poppler finds them, and as Ghostscript does.
    std::wstring Text() const;
    std::wstring GhostscriptText() const;
    RenderedPage Render(int dpi, int page = 1) const;

    // The output of a command such as "pdfinfo" or "pdfimages -list", which gets the file as its last argument.
    std::string Ask(const std::string& command) const;
    // The file with its streams inflated.
    std::string Source() const;

private:
    std::string file_;
};

size_t CountOf(std::string_view part, std::string_view text);

// The words of a text, with one space between them.
std::wstring WordsOf(std::wstring_view text);
