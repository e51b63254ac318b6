// Draws the pages that "./ovd demo" prints: page-1.emf and those after it, in the working folder.
#include <cstdio>

#include "demo/daylight.h"
#include "demo/figures.h"
#include "demo/landscape.h"
#include "demo/style.h"

namespace {

void DrawFooter(Sheet& sheet, int number) {
    constexpr double kBaseline = kPageHeight - 36;
    sheet.Line({{kLeft, kBaseline - 14}, {kRight, kBaseline - 14}}, kRuleWidth, kRule);
    sheet.Text({kLeft, kBaseline}, L"One Year of Daylight", kSmall);
    sheet.Text({kRight, kBaseline}, std::to_wstring(number), kSmall, TA_RIGHT);
}

void DrawHeading(Sheet& sheet, double top, const wchar_t* kicker, const wchar_t* heading) {
    sheet.Text({kLeft, top}, kicker, kKicker);
    sheet.Text({kLeft, top + 32}, heading, kHeading);
}

void DrawColumns(Sheet& sheet, double baseline, const wchar_t* left, const wchar_t* right) {
    sheet.Paragraph({kLeft, baseline}, kColumn, left, kBody);
    sheet.Paragraph({kRight - kColumn, baseline}, kColumn, right, kBody);
}

void DrawCaption(Sheet& sheet, double baseline, const wchar_t* title, const wchar_t* note) {
    sheet.Text({kLeft, baseline}, title, kStrong);
    sheet.Text({kRight, baseline}, note, kSmall, TA_RIGHT);
}

void DrawCover(Sheet& sheet) {
    constexpr Area kPicture{0, 0, kPageWidth, 500};
    constexpr double kPixelsPerPoint = 2;
    sheet.Picture(kPicture, *PaintLandscape(kPicture.width * kPixelsPerPoint, kPicture.height * kPixelsPerPoint));
    sheet.Text({kLeft, 76}, L"AN ORVELA SAMPLE DOCUMENT", kKicker.In(kSunshine));
    sheet.Text({kLeft - 1, 138}, L"One Year of", kTitle);
    sheet.Text({kLeft - 1, 194}, L"Daylight", kTitle);

    sheet.Paragraph({kLeft, 560}, kMeasure,
                    L"Every place on Earth has the sun for about half of the year. What differs is how those hours are "
                    L"handed out: evenly at the equator, and nearly all at once towards the poles.",
                    kLead);
    sheet.Box({kLeft, 632, 36, 2}, kAccent);
    DrawColumns(sheet, 664,
                L"The Earth leans. Its axis is tilted by a little more than 23 degrees, and keeps pointing at the same "
                L"stars while the planet goes round the sun. For half of the year the north is turned towards the "
                L"light, and for the other half the south. That one angle gives us the seasons, the long evenings of "
                L"summer and the dark mornings of winter.",
                L"These pages follow the sun through one year in five cities, from just below the Arctic Circle to the "
                L"coast of Australia. They also show what Orvela keeps of a printed page: text that can be searched "
                L"and copied, drawings that stay sharp at any zoom, and pictures in full colour. The last page tells "
                L"how they were made.");
}

void DrawYear(Sheet& sheet) {
    DrawHeading(sheet, 76, L"THE YEAR", L"The length of the day");
    DrawColumns(sheet, 140,
                L"Twice a year, at the equinoxes, the curves below meet and the whole world has a day of about twelve "
                L"hours. It is always a few minutes more, because the air bends the light and shows us the sun while "
                L"it is still below the horizon.",
                L"In between, latitude decides. Singapore hardly notices the seasons, while Reykjavik gains more than "
                L"six minutes a day for most of the spring. Sydney, south of the equator, lives the same year six "
                L"months out of step.");
    DrawCaption(sheet, 258, L"From sunrise to sunset", L"The dots mark the June solstice");
    DrawChart(sheet, 274, 276);
    DrawCaption(sheet, 594, L"Three days compared", L"The swing is the difference between the two solstices");
    DrawTable(sheet, 608);
    DrawFooter(sheet, 2);
}

void DrawSolstices(Sheet& sheet) {
    DrawHeading(sheet, 76, L"THE SOLSTICES", L"The longest and the shortest");
    DrawColumns(sheet, 140,
                L"Each ring is one day and one night, with noon at the top. In June the night of Reykjavik is a sliver "
                L"of three hours, and never gets truly dark.",
                L"Half a year later the rings have all but traded their colours. What a city is given in summer it "
                L"pays back, very nearly, in winter.");
    DrawCaption(sheet, 220, L"21 June", L"Daylight as a share of 24 hours");
    DrawDials(sheet, 234, kJuneSolstice);
    DrawCaption(sheet, 354, L"21 December", L"");
    DrawDials(sheet, 368, kDecemberSolstice);

    DrawHeading(sheet, 520, L"ABOUT THIS DOCUMENT", L"Printed, not converted");
    DrawColumns(sheet, 584,
                L"A small program drew these pages with the calls that any Windows program uses to print. Orvela took "
                L"them as a print job and stored it twice: as PDF, which opens anywhere, and as OVDF, the format of "
                L"its own reader.",
                L"Try it out. Search for \"solstice\", select a paragraph, or zoom in on the chart as far as you can. "
                L"Then print a page of your own: \"./ovd print\" turns any enhanced metafile into a document of "
                L"either kind.");
    DrawPrintPath(sheet, 692);
    DrawFooter(sheet, 3);
}

}  // namespace

int wmain() try {
    int number = 0;
    for (const auto draw : {DrawCover, DrawYear, DrawSolstices}) {
        Sheet sheet(L"page-" + std::to_wstring(++number) + L".emf");
        draw(sheet);
    }
    return 0;
} catch (const std::exception& failure) {
    std::fprintf(stderr, "DemoPages: %s\n", failure.what());
    return 1;
}
