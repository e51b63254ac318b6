// The sample's subject: how long the sun stays up.
#pragma once

#include <windows.h>

#include <string>

struct Place {
    const wchar_t* name;
    double latitude;  // degrees north
    COLORREF colour;
};

constexpr Place kPlaces[] = {
    {L"Reykjavik", 64.1, RGB(59, 52, 134)}, {L"London", 51.5, RGB(168, 62, 128)},  {L"Cairo", 30.0, RGB(232, 106, 72)},
    {L"Singapore", 1.3, RGB(226, 166, 46)}, {L"Sydney", -33.9, RGB(32, 146, 150)},
};

// Days of the year, from 0.
constexpr int kDaysInYear = 365;
constexpr int kMarchEquinox = 78;
constexpr int kJuneSolstice = 171;
constexpr int kDecemberSolstice = 354;

double HoursOfDaylight(const Place& place, double day);

// "16 h 38 min"
std::wstring DurationText(double hours);
std::wstring LatitudeText(const Place& place);
