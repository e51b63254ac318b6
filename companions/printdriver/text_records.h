// The five kinds of text record, read into one form.
#pragma once

#include "companions/printdriver/metafile.h"
#include "companions/printdriver/outline.h"

// The spooler's short form of a text record.
constexpr DWORD kSmallTextOut = 108;

// A call of ExtTextOut, in logical units.
struct TextCall {
    bool compatibleMode;  // it was made in GM_COMPATIBLE
    Point reference;
    DWORD options;  // ETO_*
    RECT box;
    std::wstring text;
    std::vector<Point> advances;  // along and below the baseline: one for each unit of the text, or none
};

bool IsTextRecord(DWORD type);

// The device context tells the code page of narrow text. Throws Malformed.
std::vector<TextCall> ReadTextCalls(HDC dc, const Record& record);
