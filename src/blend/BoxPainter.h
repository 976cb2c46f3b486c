// Puts box lists and frames onto an image, twips mapped to pixels through the logical DPI.
#pragma once

#include "FilledBox.h"

#include <QImage>

namespace tintwave {

// Logical pixels per twip at a logical DPI (96 dpi: 1/15).
constexpr double pixelsPerTwip(double logicalDpi) { return logicalDpi / 1440.0; }

// Fills every box solid, in order, later boxes over earlier ones, clipped to the image. A box
// covers device pixels from round(x0) up to, not including, round(x1) once mapped through
// `pixelsPerTwip` and the image's device pixel ratio; the same pixels QPainter fills for the
// box without antialiasing. The image must be Format_RGB32 or Format_ARGB32_Premultiplied.
void fillBoxes(QImage &image, const BoxList &boxes, double pixelsPerTwip);

// Outline of the rectangle (x0, y0)-(x1, y1) in twips, `penPixels` logical pixels wide, lying
// just inside the rectangle, so that it covers the unpainted strips along the preview's edges.
void drawFrame(QImage &image, double x0, double y0, double x1, double y1, int penPixels,
               ColourValue colour, double pixelsPerTwip);

} // namespace tintwave
