// The arithmetic of the form blend routine Tintwave: the boxes that cover a whole window.
#pragma once

#include "BandBoxes.h"
#include "BandTable.h"
#include "FilledBox.h"

#include <array>

namespace tintwave {

// What the form blend routine is given: top red, green, blue, bottom red, green, blue (numbers
// 0 to 255, a fraction kept as the code line passes it), the orientation (1 horizontal,
// -1 vertical) and the effect (1 mirrored, -1 linear).
struct FormBlendArgs
{
    std::array<double, 6> channels {};
    int orientation = -1;
    int effect = 1;
};

// Bands the form routine's table can hold in each direction.
inline constexpr int FormBandLimit = 1501;

// width and height: the window's drawing area in twips. channels: top red, green, blue, bottom
// red, green, blue. Returns the boxes in painting order, including the extra first box of the
// horizontal cases; no frame. Orientation other than 1 counts as vertical, effect other than 1
// as linear.
//
// Bands are about 10 units: C = width / 10 and M = height / 10 (integer parts, at least 2),
// column width w = width / C, row height h = height / M rounded half to even. A window that would
// need more than FormBandLimit bands in a direction (15020 units or more) keeps FormBandLimit
// bands there, each wider: w = width / 1501, and h = height / 1501 left unrounded, since a
// rounded h could leave up to 750 units at the bottom unpainted. The blend then looks as it does
// in a smaller window and spans the whole area, the last band reaching one band beyond the edge.
//
// Each corner is computed in double precision and then rounded to single precision, as Visual
// Basic's Line receives it, so that the program's windows and the module agree pixel for pixel.
BoxList formBlendBoxes(double width, double height, const double (&channels)[6], int orientation,
                       int effect);

// The working data of one call of the form routine, from which formBlendBoxes builds its boxes:
// the area with its band counts and sizes, the band table, and the orientation and effect as
// the routine reads them (1 or -1). A painter that needs no box list walks the same bands with
// detail::forEachBand, after the extra first box of a horizontal blend (corners (L, T) and
// (L + 2w, B) in band colour firstBoxBand()).
struct FormBlendPlan
{
    detail::BandArea area;
    FormBandTable table; // held in place: no allocation for a call
    int orientation = -1;
    int effect = 1;

    int firstBoxBand() const { return effect == 1 ? 2 : 1; }
};

FormBlendPlan planFormBlend(double width, double height, const double (&channels)[6],
                            int orientation, int effect);

// The area, band counts and sizes of planFormBlend alone, without the band table.
detail::BandArea formBlendArea(double width, double height);

// The box values planFormBlend builds its table from: entry 0 the top channel, entry 1 the
// bottom one (the steps are filled in by buildBandTable or forEachBandValue).
BoxValues formBlendBoxValues(const double (&channels)[6]);

} // namespace tintwave
