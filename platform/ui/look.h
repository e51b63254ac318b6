// The colours, fonts and shapes that all parts of a frame share.
#pragma once

#include <string_view>

#include "platform/ui/layout/geometry.h"

struct Gradient {
    COLORREF from;
    COLORREF to;
};

struct Palette {
    COLORREF dock;       // behind bars, tabs and splitters
    COLORREF workspace;  // where no document is
    COLORREF border;
    COLORREF light;
    COLORREF menu;
    COLORREF text;
    COLORREF greyText;
    COLORREF highlightText;
    COLORREF highlightBorder;
    COLORREF accent;
    Gradient bar;
    Gradient hot;
    Gradient checked;
    Gradient pressed;
};

struct Look {
    Palette colours;
    UniqueFont font;
    UniqueFont boldFont;
    UniqueFont sidewaysFont;
    int lineHeight;
};

const Look& CurrentLook();
// After the system's colours have changed.
void ReloadColours();

inline const Palette& Colours() {
    return CurrentLook().colours;
}

enum class Highlight { None, Hot, Checked, Pressed };
enum class Glyph { Close, Pinned, Unpinned, Menu, Check, Bullet, Submenu };

void Fill(HDC dc, const RECT& rect, COLORREF colour);
// From the top, or from the left.
void Fill(HDC dc, const RECT& rect, Gradient gradient, bool fromLeft = false);
void Outline(HDC dc, const RECT& rect, COLORREF colour);

// Answers the colour for text on it.
COLORREF DrawHighlight(HDC dc, const RECT& rect, Highlight highlight);
void DrawGlyph(HDC dc, const RECT& within, Glyph glyph, COLORREF colour);

// One line, centred vertically. Without a font, in the regular one.
void DrawLabel(HDC dc, RECT rect, std::wstring_view text, COLORREF colour, UINT format, HFONT font = nullptr);
int LabelWidth(std::wstring_view text, UINT format = DT_NOPREFIX, HFONT font = nullptr);
