// An A4 page that is drawn with plain GDI into an enhanced metafile. Measures are in points, from the top left.
#pragma once

#include <string>
#include <vector>

#include "core/bitmap.h"
#include "platform/win/gdi.h"

constexpr double kPageWidth = 595.28;
constexpr double kPageHeight = 841.89;

struct Spot {
    double x;
    double y;
};

struct Area {
    double left;
    double top;
    double width;
    double height;

    constexpr double Right() const { return left + width; }
    constexpr double Bottom() const { return top + height; }
    constexpr Spot Centre() const { return {left + width / 2, top + height / 2}; }
};

struct Type {
    const wchar_t* face;
    double size;
    COLORREF colour;
    int weight = FW_NORMAL;
    bool italic = false;
    double tracking = 0;
    int degrees = 0;  // counter-clockwise

    constexpr Type In(COLORREF other) const {
        Type type = *this;
        type.colour = other;
        return type;
    }
};

class Sheet : Pinned {
public:
    // Throws std::runtime_error when the file cannot be made.
    explicit Sheet(const std::wstring& path);
    ~Sheet() { DeleteEnhMetaFile(CloseEnhMetaFile(dc_)); }

    void Box(const Area& area, COLORREF colour, double cornerRadius = 0);
    void Disc(Spot centre, double radius, COLORREF colour);
    // Opens upwards and is symmetrical; the share is that of the whole disc.
    void Sector(Spot centre, double radius, double share, COLORREF colour);
    void Line(const std::vector<Spot>& points, double width, COLORREF colour);
    void Picture(const Area& area, const KXPBitmap& bitmap);

    // On the baseline; the alignment is TA_LEFT, TA_CENTER or TA_RIGHT.
    void Text(Spot at, const std::wstring& text, const Type& type, UINT alignment = TA_LEFT);
    // Ragged on the right, from the first baseline on. Answers the baseline after the last.
    double Paragraph(Spot at, double width, const std::wstring& text, const Type& type);

private:
    template <class Draw>
    void Fill(COLORREF colour, Draw draw);

    HDC dc_;
};
