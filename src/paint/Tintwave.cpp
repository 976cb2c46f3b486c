#include "Tintwave.h"

#include "BoxPainter.h"
#include "FormBlend.h"

namespace tintwave {

void Tintwave(QImage &form, double pixelsPerTwip, double topRed, double topGreen, double topBlue,
              double bottomRed, double bottomGreen, double bottomBlue, int orientation, int effect)
{
    if (form.isNull() || !(pixelsPerTwip > 0))
        return;
    const QSizeF logical = form.deviceIndependentSize();
    const double channels[6] = {topRed, topGreen, topBlue, bottomRed, bottomGreen, bottomBlue};
    fillBoxes(form,
              formBlendBoxes(logical.width() / pixelsPerTwip, logical.height() / pixelsPerTwip,
                             channels, orientation, effect),
              pixelsPerTwip);
}

} // namespace tintwave
