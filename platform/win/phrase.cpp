#include "platform/win/phrase.h"

#include <windows.h>

#include <algorithm>

const wchar_t* Phrase::Text() const {
    static constexpr UINT kChineseCodePages[] = {936, 10008, 20936, 50227, 50935, 50936, 52936, 54936};
    return std::ranges::count(kChineseCodePages, GetACP()) ? chinese : english;
}
