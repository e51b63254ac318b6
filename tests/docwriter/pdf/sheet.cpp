#include "tests/docwriter/pdf/sheet.h"

#include <shlwapi.h>

#include <algorithm>
#include <cmath>

#include "tests/docwriter/font_builder.h"
#include "tests/support/canvas.h"
#include "tests/support/files.h"

namespace {

constexpr wchar_t kFile[] = L"sheet.pdf";
constexpr wchar_t kFontsKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr wchar_t kVariantValue[] = L"Variant (TrueType)";

// The mean darkness of a square, from 0 to 1.
template <class Picture>
double InkIn(const Picture& picture, int left, int top, int side) {
    int sum = 0;
    for (int y = top; y < top + side; ++y) {
        for (int x = left; x < left + side; ++x) {
            sum += ColourDistance(picture.At(x, y), kWhite);
        }
    }
    return sum / (255.0 * side * side);
}

void DrawWithGdi(HDC dc, const TestRun& run) {
    LOGFONTW description{.lfHeight = -run.font.emSize, .lfCharSet = DEFAULT_CHARSET};
    WcsCopy(description.lfFaceName, run.font.name1);
    const UniqueFont font(CreateFontIndirectW(&description));
    const ScopedSelect withFont(dc, font.get());
    const ScopedSelect withBrush(dc, GetStockObject(BLACK_BRUSH));
    SetGraphicsMode(dc, GM_ADVANCED);
    SetTextAlign(dc, TA_BASELINE);
    SetBkMode(dc, TRANSPARENT);
    SetPolyFillMode(dc, WINDING);

    const int32_t* m = run.mix.xform;
    XFORM place{m[0] / 65536.f, m[1] / 65536.f, m[2] / 65536.f, m[3] / 65536.f};
    place.eDx = run.text->x;
    place.eDy = run.text->y;
    for (size_t i = 0; i < run.text.Length(); ++i) {
        // The outline is taken at its full size, so that it is not hinted, and transformed afterwards.
        ModifyWorldTransform(dc, nullptr, MWT_IDENTITY);
        BeginPath(dc);
        if (run.text->text[i] > L' ') TextOutW(dc, 0, 0, &run.text->text[i], 1);
        EndPath(dc);
        const int count = GetPath(dc, nullptr, nullptr, 0);
        std::vector<POINT> points(count);
        std::vector<BYTE> kinds(count);
        GetPath(dc, points.data(), kinds.data(), count);

        place.eDx += run.text->steps[i].dx;
        place.eDy += run.text->steps[i].dy;
        SetWorldTransform(dc, &place);
        BeginPath(dc);
        PolyDraw(dc, points.data(), kinds.data(), count);
        EndPath(dc);
        FillPath(dc);
    }
}

}  // namespace

Sheet::Sheet(const KXPPageInfo& page) : PrintJob(kFile) {
    NewPage(page);
}

int Sheet::TryText(const TestRun& run) {
    return DocWriter().Wrt_TextOut(doc(), run.text.get(), &run.font, &run.file, run.clip, nullptr, &run.mix);
}

int Sheet::TryImage(const KXPBitmap& image, const KXPBltPos& position, const KXPMix* mix, const KXPBitmap* mask) {
    return DocWriter().Wrt_Image(doc(), &image, mask, nullptr, &position, mix);
}

PdfJudge Sheet::Judge() {
    Finish();
    return PdfJudge(kFile);
}

void Sheet::CheckShows(std::initializer_list<Spot> spots) {
    const RenderedPage page = Render();
    for (const Spot& spot : spots) {
        const COLORREF seen = page.At(spot.x, spot.y);
        INFO("at ", spot.x, ", ", spot.y, ": ", +GetRValue(seen), " ", +GetGValue(seen), " ", +GetBValue(seen));
        CHECK(ColourDistance(seen, spot.colour) <= 3);
    }
}

void CheckLooksAsWithGdi(const RenderedPage& page, const TestRun& run) {
    constexpr int kSide = 10;
    constexpr double kTolerance = 0.25;  // the two round edges differently
    Canvas expected(page.Size().cx, page.Size().cy);
    DrawWithGdi(expected.dc(), run);
    double most = 0;
    double worst = 0;
    for (int y = 0; y + kSide <= page.Size().cy; y += kSide) {
        for (int x = 0; x + kSide <= page.Size().cx; x += kSide) {
            const double ink = InkIn(expected, x, y, kSide);
            most = std::max(most, ink);
            worst = std::max(worst, std::abs(InkIn(page, x, y, kSide) - ink));
        }
    }
    CHECK(most > 2 * kTolerance);
    CHECK(worst < kTolerance);
}

InstalledVariant::InstalledVariant(const std::function<void(ByteBuffer&)>& change, const std::wstring& path)
    : uniqueName_(TestFont::Sans().Info().name2) {
    const KXFontFile original = TestFont::Sans().File();
    ByteBuffer file(original.data, original.data + original.size);
    uniqueName_[0] = L'#';
    Rename(file, TestFont::Sans().Info().name2, uniqueName_);
    change(file);

    SaveFile(path, file);
    SHSetValueW(HKEY_LOCAL_MACHINE, kFontsKey, kVariantValue, REG_SZ, path.c_str(), 2 * (path.size() + 1));
}

InstalledVariant::~InstalledVariant() {
    SHDeleteValueW(HKEY_LOCAL_MACHINE, kFontsKey, kVariantValue);
}

TestRun InstalledVariant::Run(int x, int y, std::wstring_view text, const TextStyle& style) const {
    TestRun run(x, y, text, style);
    run.font.name2 = uniqueName_.c_str();
    return run;
}
