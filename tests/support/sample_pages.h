// Pictures, pages and documents that many tests and benchmarks print.
#pragma once

#include <functional>

#include "tests/support/print_job.h"

// At 24 bits per pixel; y counts from the top.
OwnedBitmap PaintedBitmap(int width, int height, const std::function<COLORREF(int x, int y)>& colourAt);
// At one bit per pixel: black, and set, where the function says so, and white elsewhere.
OwnedBitmap BlackAndWhiteBitmap(int width, int height, const std::function<bool(int x, int y)>& isBlack);
// Smooth shades with grain, which are stored as JPEG.
OwnedBitmap Photograph(int width, int height, uint32_t seed = 1);

// A text page is an A4 page of 50 lines of 80 characters, with its font embedded. Page and line count from 0.
constexpr int kTextPageLines = 50;
std::wstring TextPageLine(int page, int line);
std::vector<TestRun> TextPageRuns(int page);
void PrintTextDocument(const std::wstring& path, int pages);

// For OVDPrint: an enhanced metafile of 4 by 2 inches, filled with one colour, with "Hello" in Liberation Sans on it.
constexpr COLORREF kCardColour = RGB(200, 30, 90);
void SaveCardMetafile(const std::wstring& path);

// Three A4 pages of one colour, of which the middle one cannot be read, for its body is damaged.
void PrintWithUnreadablePage(const std::wstring& path, COLORREF colour);

// Adds an A4 page with every kind of object, each in a cell of its own.
void PrintEveryKindPage(PrintJob& job);

// Places on that page, each at least 20 page units from any edge, and the colours that they must show.
struct ColourProbe {
    const char* what;
    POINT at;
    COLORREF colour;
};
std::vector<ColourProbe> EveryKindProbes();
