/*
 * Paints the icon in code, so no image file is loaded.
 */
#include "AppIcon.h"

#include <QPainter>

namespace tintwave {

QImage appIconImage()
{
    // Starts uninitialised; the bands' 12 + 8 + 12 rows cover all 32.
    QImage image(32, 32, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 32, 12, QColor(255, 0, 0));
    painter.fillRect(0, 12, 32, 8, QColor(255, 0, 255));
    painter.fillRect(0, 20, 32, 12, QColor(0, 0, 255));
    return image;
}

QIcon appIcon()
{
    QIcon icon(QPixmap::fromImage(appIconImage()));
    return icon;
}

} // namespace tintwave
