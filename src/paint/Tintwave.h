// The form blend routine that the generated code line calls, here painting a retained image.
#pragma once

#include <QImage>

#include "BandLine.h"

namespace tintwave {

// Paints the blend over the whole of `form`, a window's retained image, whose drawing area in
// twips is its logical size divided by `pixelsPerTwip` (its device size times 1 / pixelsPerTwip,
// divided by its device pixel ratio). Nothing is cleared first and no frame is
// drawn. Channel values 0 to 255 (a fraction is kept: the bands start from it); orientation 1
// horizontal, -1 vertical; effect 1 mirrored, -1 linear.
//
// The pixels are exactly those of fillBoxes (BoxPainter.h) with the boxes of formBlendBoxes for
// that drawing area (their corners rounded to single precision), but no box list is built: the
// bands go straight onto one line of pixels (every band spans the whole area across), which is then
// written as blocks of rows or copied into every row.
void Tintwave(QImage &form, double pixelsPerTwip, double topRed, double topGreen, double topBlue,
              double bottomRed, double bottomGreen, double bottomBlue, int orientation, int effect);

// The line that Tintwave writes, for a drawing area of `deviceSize` device pixels at
// `devicePixelRatio` (the area in twips: deviceSize / pixelsPerTwip / devicePixelRatio).
// channels: top red, green, blue, bottom red, green, blue.
BandLine formBlendLine(QSize deviceSize, qreal devicePixelRatio, double pixelsPerTwip,
                       const double (&channels)[6], int orientation, int effect);
// The same line built into `line`, which keeps its memory: no allocation once it has held a line
// of that length.
void formBlendLine(BandLine &line, QSize deviceSize, qreal devicePixelRatio, double pixelsPerTwip,
                   const double (&channels)[6], int orientation, int effect);

} // namespace tintwave
