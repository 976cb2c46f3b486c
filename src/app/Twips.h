// Twips (1/1440 inch) are the unit of every window layout here; pixels follow the logical DPI.
#pragma once

#include <QRect>
#include <QWidget>
#include <cmath>

namespace tintwave {

inline constexpr double TwipsPerInch = 1440.0;

// Logical pixels per twip for a widget's screen (1/15 at 96 dpi).
inline double pixelsPerTwipOf(const QWidget *widget)
{
    return widget->logicalDpiX() / TwipsPerInch;
}

inline int twipsToPixels(double twips, double pixelsPerTwip)
{
    return int(std::lround(twips * pixelsPerTwip));
}

// The pixel rectangle whose edges are the rounded edges of a twip rectangle, so that controls
// that touch in twips touch on screen at any scale.
inline QRect twipRectToPixels(double left, double top, double width, double height,
                              double pixelsPerTwip)
{
    const int x0 = twipsToPixels(left, pixelsPerTwip);
    const int y0 = twipsToPixels(top, pixelsPerTwip);
    const int x1 = twipsToPixels(left + width, pixelsPerTwip);
    const int y1 = twipsToPixels(top + height, pixelsPerTwip);
    return QRect(x0, y0, x1 - x0, y1 - y0);
}

// The logical pixels a twip rectangle (corner to corner) touches, one to spare on each side for
// the rounding of where a widget's pixels lie among device pixels.
inline QRect logicalRectAround(const QRectF &twips, double pixelsPerTwip)
{
    const QRectF r = twips.normalized();
    return QRect(QPoint(int(std::floor(r.left() * pixelsPerTwip)) - 1,
                        int(std::floor(r.top() * pixelsPerTwip)) - 1),
                 QPoint(int(std::ceil(r.right() * pixelsPerTwip)),
                        int(std::ceil(r.bottom() * pixelsPerTwip))));
}

// Places a control at a twip rectangle of its parent and remembers that rectangle in the
// property "twips", which is what measurements read back.
inline void placeInTwips(QWidget *widget, double left, double top, double width, double height)
{
    widget->setProperty("twips", QRectF(left, top, width, height));
    widget->setGeometry(twipRectToPixels(left, top, width, height, pixelsPerTwipOf(widget)));
}

inline QRectF twipsOf(const QWidget *widget)
{
    return widget->property("twips").toRectF();
}

} // namespace tintwave
