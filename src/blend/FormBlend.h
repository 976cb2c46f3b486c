// The arithmetic of the form blend routine Tintwave: the boxes that cover a whole window.
#pragma once

#include "FilledBox.h"

namespace tintwave {

// Bands the form routine's table can hold in each direction.
inline constexpr int FormBandLimit = 1501;

// width and height: the window's drawing area in twips. channels: top red, green, blue, bottom
// red, green, blue. Returns the boxes in painting order, including the extra first box of the
// horizontal cases; no frame. Orientation other than 1 counts as vertical, effect other than 1
// as linear. A window that would need more than FormBandLimit bands in a direction keeps
// FormBandLimit bands there, each wider, so the blend still spans the window.
BoxList formBlendBoxes(double width, double height, const int (&channels)[6], int orientation,
                       int effect);

} // namespace tintwave
