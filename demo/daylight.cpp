#include "demo/daylight.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kDegree = std::numbers::pi / 180;
constexpr double kTilt = 23.44 * kDegree;
// The sun's centre is this far below the horizon when its rim, lifted by the air, appears.
constexpr double kSunriseDepth = 0.833 * kDegree;

double DeclinationOn(double day) {
    constexpr double kDaily = 360 / 365.24 * kDegree;
    constexpr double kEccentricity = 0.0167;
    constexpr double kNearestDay = 2;
    const double sinceSolstice = (day + kDaysInYear - kDecemberSolstice - 1) * kDaily;
    const double lead = 2 * kEccentricity * std::sin((day - kNearestDay) * kDaily);
    return -std::asin(std::sin(kTilt) * std::cos(sinceSolstice + lead));
}

}  // namespace

double HoursOfDaylight(const Place& place, double day) {
    const double latitude = place.latitude * kDegree, declination = DeclinationOn(day);
    const double halfArc = std::acos((-std::sin(kSunriseDepth) - std::sin(latitude) * std::sin(declination)) /
                                     (std::cos(latitude) * std::cos(declination)));
    return 24 * halfArc / std::numbers::pi;
}

std::wstring DurationText(double hours) {
    const long minutes = std::lround(hours * 60);
    return std::to_wstring(minutes / 60) + (minutes % 60 < 10 ? L" h 0" : L" h ") + std::to_wstring(minutes % 60) +
           L" min";
}

std::wstring LatitudeText(const Place& place) {
    return std::to_wstring(std::lround(std::abs(place.latitude))) + (place.latitude < 0 ? L"\u00B0 S" : L"\u00B0 N");
}
