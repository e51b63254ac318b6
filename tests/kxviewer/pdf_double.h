// A double of PdfEngine.dll. Its documents are lines of text, and its pages are in pixels:
//
//     %PDF
//     password WORD
//     page WIDTH HEIGHT first line|second line
//     bookmark DEPTH PAGE TOP label
//     circle                                      the last top-level bookmark is followed by the first again
//     slow MILLISECONDS                           counting the text of a page takes that long, as in a busy engine
#pragma once

#include <atomic>
#include <functional>

#include "api/engine.h"

// A rendered page is all of this colour, so one pixel tells which rendering a window shows.
constexpr COLORREF PageColour(int page, int zoom = 100, int quality = 1) {
    return RGB(10 + page % 200, zoom / 2, 40 + 40 * quality);
}

constexpr RECT CharacterCell(int line, int column) {
    return {20 + 10 * column, 20 + 30 * line, 30 + 10 * column, 40 + 30 * line};
}

struct PdfProbe {
    std::atomic<int> inits;
    std::atomic<int> uninits;
    std::atomic<int> openDocuments;
    std::atomic<int> renderings;  // begun
    std::atomic<int> abortedRenderings;
    std::atomic<int> overlappingCalls;
    std::atomic<int> endedPages;
    std::atomic<int> lastDpiY;
    // While this is set, a rendering goes on until it is aborted.
    std::atomic<bool> endlessRendering;
    // Runs in place of the print dialog.
    std::function<void(HWND parent, int currentPage)> onPrint;
    HWND configParent;
};

extern "C" PdfProbe* WINAPI GetPdfProbe();
