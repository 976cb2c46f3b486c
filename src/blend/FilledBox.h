// A solid box in twips: what the preview and the form routine paint, band by band.
#pragma once

#include "Colour.h"

#include <vector>

namespace tintwave {

// Corners (x0, y0) and (x1, y1) in twips; the box covers x0 <= x < x1, y0 <= y < y1.
struct FilledBox
{
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;
    ColourValue colour = 0;

    friend bool operator==(const FilledBox &, const FilledBox &) = default;
};

using BoxList = std::vector<FilledBox>;

} // namespace tintwave
