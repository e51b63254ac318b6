// Turning a stroke into the area that it covers. A document's pen knows only closed, solid lines in coarse steps of
// width, and GDI's WidenPath does not serve: it refuses cosmetic pens, and not every system dashes with it.
#pragma once

#include "companions/printdriver/outline.h"

struct LineStyle {
    enum class Cap { Round, Square, Flat };
    enum class Join { Round, Bevel, Miter };

    double width = 1;
    Cap cap = Cap::Flat;
    Join join = Join::Miter;
    double miterLimit = 10;
    std::vector<double> dashes;  // lengths drawn and skipped in turn; none for a solid line
};

// The lines that the pen really travels: flattened, and cut into their dashes.
Outline CentreLines(const Outline& path, const LineStyle& style);

Outline Widen(const Outline& centreLines, const LineStyle& style);
