#include "tests/support/sample_pages.h"

#include <algorithm>
#include <random>

#include "platform/win/text.h"
#include "tests/support/files.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(200, 32, 32);
constexpr COLORREF kGreen = RGB(32, 152, 64);
constexpr COLORREF kBlue = RGB(32, 64, 200);
constexpr COLORREF kYellow = RGB(248, 208, 48);

constexpr size_t kLineLength = 80;
constexpr const wchar_t* kWords[] = {
    L"the",   L"printer", L"keeps",  L"every",   L"page",   L"of",     L"a",     L"document", L"and",    L"Quartz",
    L"jumps", L"over",    L"margin", L"between", L"lines,", L"figure", L"table", L"with",     L"seven.", L"1987",
    L"in",    L"black",   L"ink",    L"is",      L"drawn",  L"Vexing", L"paper", L"quickly",  L"to",     L"(zero)"};

// ---- The page with every kind of object

constexpr int kCell = 400;

// A square cell; what is drawn in it counts from its corner.
struct Cell {
    RECT Inset(int by = 0) const { return {x + by, y + by, x + kCell - by, y + kCell - by}; }
    KXPPoint At(int dx, int dy) const { return {x + dx, y + dy}; }

    int x;
    int y;
};

// Red and green above blue and yellow, so that a flip or a swap of channels shows.
OwnedBitmap Quarters() {
    return PaintedBitmap(40, 40, [](int x, int y) {
        return y < 20 ? x < 20 ? kRed : kGreen : x < 20 ? kBlue : kYellow;
    });
}

// Shows the top left and the bottom right quarter.
OwnedBitmap DiagonalMask() {
    return BlackAndWhiteBitmap(40, 40, [](int x, int y) { return (x < 20) == (y < 20); });
}

OwnedPath Ellipse(const RECT& box) {
    return OwnedPath::Box(box, KXP_PATH_ELLIPSE);
}

void DrawNestedSquares(PrintJob& job, Cell cell, uint16_t flags) {
    OwnedPath path(flags);
    for (const int inner : {0, 150}) {
        const int outer = kCell - inner;
        path.AddFigure({cell.At(inner, inner), cell.At(outer, inner), cell.At(outer, outer), cell.At(inner, outer)});
    }
    job.Fill(*path, kBlue);
}

void DrawCurve(PrintJob& job, Cell cell) {
    OwnedPath path;
    path.AddFigure({cell.At(0, kCell), ControlPoint(cell.x, cell.y - 100), ControlPoint(cell.x + kCell, cell.y - 100),
                    cell.At(kCell, kCell)});
    job.Fill(*path, kGreen);
}

void DrawPattern(PrintJob& job, Cell cell) {
    const auto checks = PaintedBitmap(200, 200, [](int x, int y) { return (x < 100) == (y < 100) ? kRed : kYellow; });
    const KXPBrush brush{.kind = KXP_BRUSH_PATTERN, .pattern = checks.get()};
    const POINT origin{cell.x, cell.y};
    job.Path(*OwnedPath::Box(cell.Inset()), &brush, nullptr, nullptr, nullptr, &origin);
}

// Over yellow, so that what the mask leaves out can be told from white.
void DrawThroughMask(PrintJob& job, Cell cell, const std::function<void()>& xorStep) {
    const KXPMix mix = RopMix(KXP_ROP_SRCAND);
    job.Box(cell.Inset(), kYellow);
    xorStep();
    job.Image(*DiagonalMask(), cell.Inset(), &mix);
    xorStep();
}

void DrawMaskedFill(PrintJob& job, Cell cell) {
    const KXPBrush brush{.kind = KXP_BRUSH_SOLID, .colour = kGreen};
    const KXPMix mix = RopMix(KXP_ROP_PATINVERT);
    DrawThroughMask(job, cell, [&] { job.Path(*OwnedPath::Box(cell.Inset()), &brush, nullptr, nullptr, &mix); });
}

void DrawMaskedImage(PrintJob& job, Cell cell) {
    const KXPMix mix = RopMix(KXP_ROP_SRCINVERT);
    DrawThroughMask(job, cell, [&] { job.Image(*Quarters(), cell.Inset(), &mix); });
}

void DrawColourKey(PrintJob& job, Cell cell) {
    const KXPMix mix{.flags = KXP_MIX_TRANSPARENT, .transparent = kGreen};
    job.Image(*Quarters(), cell.Inset(), &mix);
}

struct Exhibit {
    const char* name;
    void (*draw)(PrintJob&, Cell);
    std::vector<std::pair<POINT, COLORREF>> probes;
};

constexpr POINT kCorner{25, 25};
constexpr POINT kCentre{200, 200};
constexpr POINT kTopLeft{110, 110};
constexpr POINT kTopRight{290, 110};
constexpr POINT kBottomLeft{110, 290};

std::vector<Exhibit> Exhibits() {
    return {
        {"box", [](PrintJob& job, Cell cell) { job.Box(cell.Inset(), kRed); }, {{kCorner, kRed}}},
        {"ellipse",
         [](PrintJob& job, Cell cell) { job.Fill(*Ellipse(cell.Inset()), kGreen); },
         {{kCentre, kGreen}, {kCorner, kWhite}}},
        {"stroke",
         [](PrintJob& job, Cell cell) { job.Stroke(*OwnedPath::Box(cell.Inset(30)), kBlue, 10); },
         {{{200, 30}, kBlue}, {kCentre, kWhite}}},
        {"curve", DrawCurve, {{kCentre, kGreen}, {kCorner, kWhite}}},
        {"even-odd",
         [](PrintJob& job, Cell cell) { DrawNestedSquares(job, cell, 0); },
         {{kCorner, kBlue}, {kCentre, kWhite}}},
        {"winding",
         [](PrintJob& job, Cell cell) { DrawNestedSquares(job, cell, KXP_PATH_WINDING); },
         {{kCentre, kBlue}}},
        {"clipped fill",
         [](PrintJob& job, Cell cell) { job.Fill(*OwnedPath::Box(cell.Inset()), kRed, Ellipse(cell.Inset()).get()); },
         {{kCentre, kRed}, {kCorner, kWhite}}},
        {"pattern", DrawPattern, {{{50, 50}, kRed}, {{120, 50}, kYellow}}},
        {"image",
         [](PrintJob& job, Cell cell) { job.Image(*Quarters(), cell.Inset()); },
         {{kTopLeft, kRed}, {kTopRight, kGreen}, {kBottomLeft, kBlue}}},
        {"photograph", [](PrintJob& job, Cell cell) { job.Image(*Photograph(100, 100), cell.Inset()); }, {}},
        {"one-bit image",
         [](PrintJob& job, Cell cell) { job.Image(*DiagonalMask(), cell.Inset()); },
         {{kTopLeft, kBlack}, {kTopRight, kWhite}}},
        {"bands",
         [](PrintJob& job, Cell cell) {
             job.Bands(*Quarters(), {cell.x, cell.y}, 10);
         },
         {{kTopLeft, kRed}, {kBottomLeft, kBlue}}},
        {"clipped image",
         [](PrintJob& job, Cell cell) { job.Image(*Quarters(), cell.Inset(), nullptr, Ellipse(cell.Inset()).get()); },
         {{kTopLeft, kRed}, {kCorner, kWhite}}},
        {"colour key", DrawColourKey, {{kTopLeft, kRed}, {kTopRight, kWhite}}},
        {"masked fill", DrawMaskedFill, {{kTopLeft, kGreen}, {kTopRight, kYellow}}},
        {"masked image", DrawMaskedImage, {{kTopLeft, kRed}, {kTopRight, kYellow}}},
    };
}

Cell CellOf(int index) {
    constexpr int kColumns = 4;
    constexpr int kPitch = 560;
    return {200 + index % kColumns * kPitch, 1100 + index / kColumns * kPitch};
}

void DrawTextKinds(PrintJob& job) {
    job.Text(200, 300, L"Every kind of object", {.size = 140, .colour = kBlue});
    job.Text(200, 450, L"Embedded text, with outlines", {.size = 70});
    job.Text(200, 550, L"Text in the installed face", {.size = 70, .embed = false});
    int x = 200;
    for (const auto& [flag, word] :
         {std::pair(KXP_TEXT_BOLD, L"Bold"), std::pair(KXP_TEXT_ITALIC, L"Italic"),
          std::pair(KXP_TEXT_UNDERLINE, L"Under"), std::pair(KXP_TEXT_STRIKEOUT, L"Struck")}) {
        job.Text(x, 700, word, {.size = 70, .colour = kRed, .flags = flag});
        x += 280;
    }
    job.Text(200, 880, L"Clipped", {.size = 120, .clip = OwnedPath::Box({200, 760, 700, 850}).get()});
    job.Text(1600, 900, L"Slanted", {.size = 90, .colour = kGreen, .degrees = 30});
    job.Text(2200, 900, L"Upwards", {.size = 90, .degrees = 90});
}

}  // namespace

OwnedBitmap PaintedBitmap(int width, int height, const std::function<COLORREF(int, int)>& colourAt) {
    OwnedBitmap bitmap(width, height, 24);
    for (int y = 0; y < height; ++y) {
        auto to = bitmap.Row(y).begin();
        for (int x = 0; x < width; ++x) {
            const COLORREF colour = colourAt(x, y);
            *to++ = GetBValue(colour);
            *to++ = GetGValue(colour);
            *to++ = GetRValue(colour);
        }
    }
    return bitmap;
}

OwnedBitmap BlackAndWhiteBitmap(int width, int height, const std::function<bool(int, int)>& isBlack) {
    OwnedBitmap bitmap(width, height, 1, 0, std::array{kWhite, kBlack});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SetIndexAt(bitmap.Row(y), x, 1, isBlack(x, y));
        }
    }
    return bitmap;
}

OwnedBitmap Photograph(int width, int height, uint32_t seed) {
    std::minstd_rand random(seed);
    return PaintedBitmap(width, height, [&](int x, int y) {
        const int grain = random() % 16;
        return RGB(x * 230 / width + grain, y * 230 / height + grain, 200 - x * 150 / width + random() % 8);
    });
}

std::wstring TextPageLine(int page, int line) {
    std::minstd_rand random(1 + page * kTextPageLines + line);
    std::wstring text = L"Page " + std::to_wstring(page + 1) + L" line " + std::to_wstring(line + 1);
    while (text.size() < kLineLength) {
        text.append(L" ").append(kWords[random() % std::size(kWords)]);
    }
    text.resize(kLineLength);
    return text;
}

std::vector<TestRun> TextPageRuns(int page) {
    std::vector<TestRun> runs;
    for (int line = 0; line < kTextPageLines; ++line) {
        runs.emplace_back(240, 280 + line * 60, TextPageLine(page, line));
    }
    return runs;
}

void PrintTextDocument(const std::wstring& path, int pages) {
    PrintJob job(path);
    for (int page = 0; page < pages; ++page) {
        job.NewPage();
        for (const TestRun& run : TextPageRuns(page)) {
            job.Text(run);
        }
    }
    job.Finish();
}

void SaveCardMetafile(const std::wstring& path) {
    constexpr RECT kFrame{0, 0, 4 * 2540, 2 * 2540};
    constexpr RECT kBeyondFrame{0, 0, 2000, 1000};
    const UniqueBrush brush(CreateSolidBrush(kCardColour));
    const LOGFONTW face{.lfHeight = -24, .lfFaceName = L"Liberation Sans"};
    const UniqueFont font(CreateFontIndirectW(&face));
    const HDC dc = CreateEnhMetaFileW(nullptr, path.c_str(), &kFrame, nullptr);
    FillRect(dc, &kBeyondFrame, brush.get());
    SelectObject(dc, font.get());
    TextOutW(dc, 10, 10, L"Hello", 5);
    DeleteEnhMetaFile(CloseEnhMetaFile(dc));
}

void PrintEveryKindPage(PrintJob& job) {
    job.NewPage();
    DrawTextKinds(job);
    for (int index = 0; const Exhibit& exhibit : Exhibits()) {
        const Cell cell = CellOf(index++);
        exhibit.draw(job, cell);
        job.Text(cell.x, cell.y + kCell + 70, AnsiToWide(exhibit.name));
    }
}

std::vector<ColourProbe> EveryKindProbes() {
    std::vector<ColourProbe> probes;
    for (int index = 0; const Exhibit& exhibit : Exhibits()) {
        const Cell cell = CellOf(index++);
        for (const auto& [at, colour] : exhibit.probes) {
            probes.push_back({exhibit.name, {cell.x + at.x, cell.y + at.y}, colour});
        }
    }
    return probes;
}

void PrintWithUnreadablePage(const std::wstring& path, COLORREF colour) {
    const auto print = [&](int pages) {
        PrintJob job(path);
        for (int page = 0; page < pages; ++page) {
            job.NewPage();
            job.Box({0, 0, kA4Page.width, kA4Page.height}, colour);
        }
        job.Finish();
        return LoadFile(path);
    };
    // The pages are alike, so the second ends where a file of two does.
    const size_t secondEnd = print(2).size();
    ByteBuffer file = print(3);
    file.at(secondEnd - 1) ^= 0xFF;
    SaveFile(path, file);
}
