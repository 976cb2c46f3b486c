// The form blend routine that the generated code line calls, here painting a retained image.
#pragma once

#include <QImage>

namespace tintwave {

// Paints the blend over the whole of `form`, a window's retained image, whose drawing area in
// twips is its logical size divided by `pixelsPerTwip`. Nothing is cleared first and no frame is
// drawn. Channel values 0 to 255 (a fraction is kept: the bands start from it); orientation 1
// horizontal, -1 vertical; effect 1 mirrored, -1 linear.
void Tintwave(QImage &form, double pixelsPerTwip, double topRed, double topGreen, double topBlue,
              double bottomRed, double bottomGreen, double bottomBlue, int orientation, int effect);

} // namespace tintwave
