#include "demo/sheet.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kUnitsPerPoint = 20;
constexpr double kMillimetresPerPoint = 25.4 / 72;
constexpr double kLineSpacing = 1.45;

LONG Units(double points) {
    return std::lround(points * kUnitsPerPoint);
}

UniqueFont FontOf(const Type& type, int height) {
    return UniqueFont(CreateFontW(-height, 0, type.degrees * 10, type.degrees * 10, type.weight, type.italic, FALSE,
                                  FALSE, DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, 0, 0, 0, type.face));
}

// Where each character ends. Measured on a very large font, because widths that are fitted to pixels print unevenly.
std::vector<double> EndsOf(const std::wstring& text, Type type) {
    constexpr int kLargeEm = 2048;
    type.degrees = 0;
    const UniqueFont font = FontOf(type, kLargeEm);
    const WindowDC screen;
    const ScopedSelect selected(screen, font.get());
    std::vector<double> ends;
    double end = 0;
    for (const wchar_t character : text) {
        INT width = 0;
        GetCharWidth32W(screen, character, character, &width);
        ends.push_back(end += width * type.size / kLargeEm + type.tracking);
    }
    return ends;
}

}  // namespace

Sheet::Sheet(const std::wstring& path) {
    const WindowDC screen;
    const RECT frame{0, 0, std::lround(kPageWidth * kMillimetresPerPoint * 100),
                     std::lround(kPageHeight * kMillimetresPerPoint * 100)};
    dc_ = CreateEnhMetaFileW(screen, path.c_str(), &frame, nullptr);
    if (!dc_) throw std::runtime_error("a page cannot be created");
    const auto scale = [&](int pixels, int millimetres) -> FLOAT {
        return kMillimetresPerPoint / kUnitsPerPoint * GetDeviceCaps(screen, pixels) /
               GetDeviceCaps(screen, millimetres);
    };
    const XFORM toScreen{.eM11 = scale(HORZRES, HORZSIZE), .eM22 = scale(VERTRES, VERTSIZE)};
    SetGraphicsMode(dc_, GM_ADVANCED);
    SetWorldTransform(dc_, &toScreen);
    SetBkMode(dc_, TRANSPARENT);
    SelectObject(dc_, GetStockObject(NULL_PEN));
}

template <class Draw>
void Sheet::Fill(COLORREF colour, Draw draw) {
    const UniqueBrush brush(CreateSolidBrush(colour));
    const ScopedSelect selected(dc_, brush.get());
    draw();
}

void Sheet::Box(const Area& area, COLORREF colour, double cornerRadius) {
    Fill(colour, [&] {
        RoundRect(dc_, Units(area.left), Units(area.top), Units(area.Right()), Units(area.Bottom()),
                  Units(2 * cornerRadius), Units(2 * cornerRadius));
    });
}

void Sheet::Disc(Spot centre, double radius, COLORREF colour) {
    Box({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, colour, radius);
}

void Sheet::Sector(Spot centre, double radius, double share, COLORREF colour) {
    const double aside = radius * std::sin(share * std::numbers::pi), up = radius * std::cos(share * std::numbers::pi);
    Fill(colour, [&] {
        Pie(dc_, Units(centre.x - radius), Units(centre.y - radius), Units(centre.x + radius), Units(centre.y + radius),
            Units(centre.x + aside), Units(centre.y - up), Units(centre.x - aside), Units(centre.y - up));
    });
}

void Sheet::Line(const std::vector<Spot>& points, double width, COLORREF colour) {
    const UniquePen pen(CreatePen(PS_SOLID, Units(width), colour));
    const ScopedSelect selected(dc_, pen.get());
    std::vector<POINT> corners;
    for (const Spot point : points) {
        corners.push_back({Units(point.x), Units(point.y)});
    }
    Polyline(dc_, corners.data(), corners.size());
}

void Sheet::Picture(const Area& area, const KXPBitmap& bitmap) {
    const BITMAPINFO info{.bmiHeader = {sizeof(BITMAPINFOHEADER), bitmap.width, bitmap.height, 1, bitmap.bitsPerPixel}};
    StretchDIBits(dc_, Units(area.left), Units(area.top), Units(area.width), Units(area.height), 0, 0, bitmap.width,
                  bitmap.height, bitmap.pixels, &info, DIB_RGB_COLORS, SRCCOPY);
}

void Sheet::Text(Spot at, const std::wstring& text, const Type& type, UINT alignment) {
    std::vector<INT> advances;
    LONG pen = 0;
    for (const double end : EndsOf(text, type)) {
        advances.push_back(Units(end) - std::exchange(pen, Units(end)));
    }
    const UniqueFont font = FontOf(type, Units(type.size));
    const ScopedSelect selected(dc_, font.get());
    SetTextColor(dc_, type.colour);
    SetTextAlign(dc_, TA_BASELINE | alignment);
    ExtTextOutW(dc_, Units(at.x), Units(at.y), 0, nullptr, text.data(), text.size(), advances.data());
}

double Sheet::Paragraph(Spot at, double width, const std::wstring& text, const Type& type) {
    const std::vector<double> ends = EndsOf(text, type);
    for (size_t first = 0; first < text.size(); at.y += type.size * kLineSpacing) {
        const double limit = width + (first ? ends[first - 1] : 0);
        size_t end = std::upper_bound(ends.begin(), ends.end(), limit) - ends.begin();
        if (end < text.size()) end = text.rfind(L' ', end);
        Text(at, text.substr(first, end - first), type);
        first = end + 1;
    }
    return at.y;
}
