#include "demo/figures.h"

#include <cmath>

#include "demo/daylight.h"
#include "demo/style.h"

namespace {

constexpr double kHalfCapital = 3.2;  // from the middle of a label down to its baseline

void DrawAxes(Sheet& sheet, const Area& plot) {
    constexpr const wchar_t* kMonths[] = {L"Jan", L"Feb", L"Mar", L"Apr", L"May", L"Jun",
                                          L"Jul", L"Aug", L"Sep", L"Oct", L"Nov", L"Dec"};
    const double month = plot.width / std::size(kMonths);
    for (size_t i = 0; i < std::size(kMonths); ++i) {
        if (i % 2) sheet.Box({plot.left + i * month, plot.top, month, plot.height}, kTint);
        sheet.Text({plot.left + (i + 0.5) * month, plot.Bottom() + 14}, kMonths[i], kSmall, TA_CENTER);
    }
    for (int hours = 0; hours <= 24; hours += 6) {
        const double y = plot.Bottom() - plot.height * hours / 24;
        sheet.Line({{plot.left, y}, {plot.Right(), y}}, kRuleWidth, hours ? kRule : kQuietInk);
        sheet.Text({plot.left - 7, y + kHalfCapital}, std::to_wstring(hours), kSmall, TA_RIGHT);
    }
    Type upright = kSmall;
    upright.degrees = 90;
    sheet.Text({kLeft + 6, plot.Centre().y}, L"Hours of daylight", upright, TA_CENTER);
}

void DrawStation(Sheet& sheet, const Area& area, const wchar_t* name, COLORREF ground, COLORREF ink) {
    sheet.Box(area, ground, 6);
    sheet.Text({area.Centre().x, area.Centre().y + kHalfCapital}, name, kStrong.In(ink), TA_CENTER);
}

void DrawArrow(Sheet& sheet, const Area& from, const Area& to) {
    const Spot start{from.Right() + 6, from.Centre().y}, tip{to.left - 6, to.Centre().y};
    const double bend = (start.x + tip.x) / 2;
    sheet.Line({start, {bend, start.y}, {bend, tip.y}, tip}, 1.2, kQuietInk);
    sheet.Line({{tip.x - 4, tip.y - 4}, tip, {tip.x - 4, tip.y + 4}}, 1.2, kQuietInk);
}

}  // namespace

void DrawChart(Sheet& sheet, double top, double height) {
    constexpr int kSteps = 52;
    const Area plot{kLeft + 34, top, kMeasure - 34 - 56, height - 18};
    DrawAxes(sheet, plot);
    for (const Place& place : kPlaces) {
        const auto spotOn = [&](double day) {
            return Spot{plot.left + plot.width * day / kDaysInYear,
                        plot.Bottom() - plot.height * HoursOfDaylight(place, day) / 24};
        };
        std::vector<Spot> curve;
        for (int step = 0; step <= kSteps; ++step) {
            curve.push_back(spotOn(1.0 * kDaysInYear * step / kSteps));
        }
        sheet.Line(curve, 2, place.colour);
        sheet.Disc(spotOn(kJuneSolstice), 4.5, kPaper);
        sheet.Disc(spotOn(kJuneSolstice), 3, place.colour);
        sheet.Text({plot.Right() + 8, curve.back().y + kHalfCapital}, place.name, kStrong.In(place.colour));
    }
}

void DrawTable(Sheet& sheet, double top) {
    constexpr double kRowHeight = 24, kPadding = 12, kColumnWidth = 78;
    const auto drawCells = [&](const std::vector<std::wstring>& cells, const Type& type) {
        for (size_t i = 0; i < cells.size(); ++i) {
            const double right = kRight - kPadding - (cells.size() - 1 - i) * kColumnWidth;
            sheet.Text({right, top + kRowHeight / 2 + kHalfCapital}, cells[i], type, TA_RIGHT);
        }
    };
    sheet.Box({kLeft, top, kMeasure, kRowHeight}, kNight);
    sheet.Text({kLeft + kPadding, top + kRowHeight / 2 + kHalfCapital}, L"City", kStrong.In(kPaper));
    drawCells({L"Latitude", L"20 March", L"21 June", L"21 December", L"Swing"}, kStrong.In(kPaper));
    for (size_t row = 0; row < std::size(kPlaces); ++row) {
        const Place& place = kPlaces[row];
        const double june = HoursOfDaylight(place, kJuneSolstice), december = HoursOfDaylight(place, kDecemberSolstice);
        top += kRowHeight;
        if (row % 2) sheet.Box({kLeft, top, kMeasure, kRowHeight}, kTint);
        sheet.Disc({kLeft + kPadding + 3, top + kRowHeight / 2}, 3, place.colour);
        sheet.Text({kLeft + kPadding + 13, top + kRowHeight / 2 + kHalfCapital}, place.name, kStrong);
        drawCells(
            {LatitudeText(place), DurationText(HoursOfDaylight(place, kMarchEquinox)), DurationText(june),
             DurationText(december), DurationText(std::abs(std::round(june * 60) - std::round(december * 60)) / 60)},
            kPlain);
    }
    sheet.Line({{kLeft, top + kRowHeight}, {kRight, top + kRowHeight}}, kRuleWidth, kNight);
}

void DrawDials(Sheet& sheet, double top, int day) {
    constexpr double kRadius = 36, kHubRadius = 21;
    Spot centre{kLeft + kRadius, top + kRadius};
    for (const Place& place : kPlaces) {
        const double share = HoursOfDaylight(place, day) / 24;
        sheet.Disc(centre, kRadius - 3, kNight);
        sheet.Sector(centre, kRadius, share, kSunshine);
        sheet.Disc(centre, kHubRadius, kPaper);
        sheet.Text({centre.x, centre.y + kHalfCapital}, std::to_wstring(std::lround(share * 100)) + L"%", kStrong,
                   TA_CENTER);
        sheet.Text({centre.x, centre.y + kRadius + 13}, place.name, kSmall, TA_CENTER);
        centre.x += (kMeasure - 2 * kRadius) / (std::size(kPlaces) - 1);
    }
}

void DrawPrintPath(Sheet& sheet, double top) {
    constexpr double kWidth = 118, kHeight = 28, kFork = 18;
    const Area program{kLeft, top + kFork, kWidth, kHeight};
    const Area printer{(kPageWidth - kWidth) / 2, top + kFork, kWidth, kHeight};
    const Area pdf{kRight - kWidth, top, kWidth, kHeight};
    const Area ovdf{kRight - kWidth, top + 2 * kFork, kWidth, kHeight};
    DrawStation(sheet, program, L"A Windows program", kRule, kNight);
    DrawStation(sheet, printer, L"OVDPrinter", kNight, kPaper);
    DrawStation(sheet, pdf, L"sample.pdf", kSunshine, kNight);
    DrawStation(sheet, ovdf, L"sample.ovdf", kSunshine, kNight);
    DrawArrow(sheet, program, printer);
    DrawArrow(sheet, printer, pdf);
    DrawArrow(sheet, printer, ovdf);
}
