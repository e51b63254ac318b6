// A PDF job with one small page open, whose units are points, and so pixels when it is rendered.
#pragma once

#include "tests/support/pdf_judge.h"
#include "tests/support/sample_pages.h"
#include "tests/support/test.h"

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kOlive = RGB(120, 140, 40);
constexpr COLORREF kSand = RGB(230, 200, 150);

struct Spot {
    int x;
    int y;
    COLORREF colour;
};

class Sheet : public PrintJob {
public:
    static constexpr KXPPageInfo kPage{.width = 400, .height = 400, .dpiX = 72, .dpiY = 72};

    explicit Sheet(const KXPPageInfo& page = kPage);

    // What DocWriter answers.
    int TryText(const TestRun& run);
    int TryImage(const KXPBitmap& image, const KXPBltPos& position, const KXPMix* mix = nullptr,
                 const KXPBitmap* mask = nullptr);

    // Each of these finishes the job.
    PdfJudge Judge();
    RenderedPage Render() { return Judge().Render(kPage.dpiX); }
    void CheckShows(std::initializer_list<Spot> spots);
};

// Whether the ink on the page lies where GDI draws the run, and there is about as much of it in every part.
void CheckLooksAsWithGdi(const RenderedPage& page, const TestRun& run);

// While it lives, Windows has a changed copy of Liberation Sans.
class InstalledVariant : Pinned {
public:
    explicit InstalledVariant(const std::function<void(ByteBuffer& file)>& change,
                              const std::wstring& path = L"C:\\variant.ttf");
    ~InstalledVariant();

    TestRun Run(int x, int y, std::wstring_view text, const TextStyle& style = {}) const;

private:
    std::wstring uniqueName_;
};
