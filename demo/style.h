// The look of the sample.
#pragma once

#include "demo/sheet.h"

constexpr COLORREF kInk = RGB(34, 34, 48);
constexpr COLORREF kQuietInk = RGB(108, 108, 126);
constexpr COLORREF kNight = RGB(26, 24, 66);
constexpr COLORREF kAccent = RGB(208, 84, 62);
constexpr COLORREF kSunshine = RGB(255, 196, 112);
constexpr COLORREF kRule = RGB(220, 218, 228);
constexpr COLORREF kTint = RGB(247, 245, 250);
constexpr COLORREF kPaper = RGB(255, 255, 255);

constexpr wchar_t kSerif[] = L"Liberation Serif";
constexpr wchar_t kSans[] = L"Liberation Sans";

constexpr Type kTitle{kSerif, 54, kPaper};
constexpr Type kHeading{kSerif, 28, kNight};
constexpr Type kLead{kSerif, 16.5, kNight, FW_NORMAL, true};
constexpr Type kBody{kSerif, 11.5, kInk};
constexpr Type kKicker{kSans, 8.5, kAccent, FW_BOLD, false, 1};
constexpr Type kStrong{kSans, 9.5, kNight, FW_BOLD};
constexpr Type kPlain{kSans, 9.5, kInk};
constexpr Type kSmall{kSans, 8.5, kQuietInk};

constexpr double kLeft = 56;
constexpr double kRight = kPageWidth - kLeft;
constexpr double kMeasure = kRight - kLeft;
constexpr double kGutter = 22;
constexpr double kColumn = (kMeasure - kGutter) / 2;
constexpr double kRuleWidth = 0.5;
