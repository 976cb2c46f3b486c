// A window's drawing surface beneath its controls, kept in device pixels: whatever was drawn on it
// stays visible when the window is covered and uncovered, and paintEvent only copies it.
//
// Twips and device pixels. The surface's device pixels are the pixels of the window's backing
// store that the widget covers: with its top left corner at (x, y) logical pixels in its window,
// its width w and the device pixel ratio r (the widget's, which Qt keeps to 16 bits of fraction),
// columns floor(x r + 1/2) to floor((x + w) r + 1/2), exclusive, and likewise for rows. That is
// how Qt turns a widget's rectangle into the backing store pixels it repaints, so the surface has
// exactly one pixel for every pixel of the window it is responsible for, at any ratio; where the
// surface reaches the window's right or bottom edge it also takes the backing store's last column
// or row where the window's own ratio (the unrounded scale factor, which sizes the backing store)
// rounds one pixel further. Surface column i is the i-th of them, and a twip coordinate t lies at
// t * pixelsPerTwip() * r device pixels from the surface's first column; a box from twip a to
// twip b covers the columns whose centres lie in (a, b] in those units (BoxPainter.h has the
// rule's details). A form blend's drawing area is the whole surface: W device pixels are
// W / pixelsPerTwip() / r twips.
//
// Holding it. The surface is an image of that size. A form blend painted over the whole surface
// (paintFormBlend) is kept as one line of pixels along the blend's direction instead, on top of
// the image, so that painting it and showing it each cost about one fill of the window; the
// image keeps what the blend leaves unpainted. image() folds the line into the image first.
//
// Showing it. paintEvent writes the surface's pixels straight into the backing store, for each
// rectangle of the region to repaint and nothing else; where the backing store is no 32-bit
// image at the surface's pixel ratio, it hands QPainter an exact copy of each rectangle instead.
#pragma once

#include <QImage>
#include <QWidget>

#include "BandLine.h"
#include "FormBlend.h"

class QPainter;

namespace tintwave {

class RetainedSurface : public QWidget
{
    Q_OBJECT
public:
    explicit RetainedSurface(QWidget *parent = nullptr);

    // The whole surface as one image of its device pixels, to draw on. After drawing, call
    // update() or updateTwips().
    QImage &image();
    // Logical pixels per twip of this surface.
    double pixelsPerTwip() const;
    // Paints the blend over the whole surface with the form blend routine, and shows it.
    void paintFormBlend(const FormBlendArgs &blend);
    // Repaints the device pixels that the twip rectangle (corner to corner) covers.
    void updateTwips(const QRectF &twips);
    // The surface's size in device pixels, as image() has it.
    QSize deviceSize() const;
    // True while a form blend is held as a line (for tests and benchmarks).
    bool holdsBandLine() const { return !m_band.isNull(); }

Q_SIGNALS:
    // Raised once, outside the paint event, after the first paint that follows each showing of
    // the window: the moment the window's surface must be drawn anew.
    void paintNotified();
    // The surface changed size (or pixel ratio); the image kept what fits of its old content.
    void surfaceResized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    bool ensureImage();
    void foldBandLine();
    void keepWhereUnpainted(const BandLine &next);
    // Writes the surface's pixels of `r` (surface device coordinates; parts beyond the surface
    // take its nearest pixel) to `target`, the pixel for r.topLeft(), lines `bytesPerLine` apart.
    void writePixels(uchar *target, qsizetype bytesPerLine, const QRect &r) const;
    QRgb pixelAt(int x, int y) const;
    void writeInside(uchar *target, qsizetype bytesPerLine, const QRect &r) const;
    bool paintStraight(QPainter &painter);
    void paintThroughPainter(QPainter &painter, const QRegion &region);

    QImage m_image;
    BandLine m_band;
    bool m_notifyOnPaint = true;
};

} // namespace tintwave
