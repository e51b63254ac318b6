#include "viewovd/print/postscript.h"

#include <algorithm>
#include <array>

bool IsPostScript(HDC dc) {
    return std::ranges::any_of(std::array{POSTSCRIPT_PASSTHROUGH, POSTSCRIPT_IGNORE}, [dc](int escape) {
        return ExtEscape(dc, QUERYESCSUPPORT, sizeof escape, reinterpret_cast<const char*>(&escape), 0, nullptr) > 0;
    });
}
