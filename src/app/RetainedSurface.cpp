#include "RetainedSurface.h"

#include <QMoveEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>

#include <algorithm>
#include <cmath>

#include "PixelRows.h"
#include "Tintwave.h"
#include "Twips.h"

namespace tintwave {

namespace {

// A device coordinate to the pixel boundary Qt rounds it to when it maps a widget's rectangle
// to the backing store: half up.
int boundary(double v)
{
    return int(std::floor(v + 0.5));
}

} // namespace

RetainedSurface::RetainedSurface(QWidget *parent) : QWidget(parent)
{
    // Every pixel comes from the surface: Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
}

QImage &RetainedSurface::image()
{
    ensureImage();
    foldBandLine();
    return m_image;
}

double RetainedSurface::pixelsPerTwip() const
{
    return pixelsPerTwipOf(this);
}

QSize RetainedSurface::deviceSize() const
{
    const qreal dpr = devicePixelRatioF();
    const QPoint at = isWindow() ? QPoint(0, 0) : mapTo(window(), QPoint(0, 0));
    const int x0 = boundary(at.x() * dpr);
    const int y0 = boundary(at.y() * dpr);
    int x1 = boundary((at.x() + width()) * dpr);
    int y1 = boundary((at.y() + height()) * dpr);
    // Qt sizes a window's backing store with the window's own ratio, but paints its widgets with
    // that ratio cut to 16 bits of fraction (1.33 becomes 1.329986...). Where the two round apart
    // at the window's right or bottom edge, one device column or row belongs to no widget; a
    // surface that reaches that edge takes it on.
    const QWindow *handle = window()->windowHandle();
    const qreal windowDpr = handle ? handle->devicePixelRatio() : dpr;
    if (std::abs(windowDpr - dpr) < 1e-4) {
        if (at.x() + width() >= window()->width())
            x1 = std::max(x1, qRound(window()->width() * windowDpr));
        if (at.y() + height() >= window()->height())
            y1 = std::max(y1, qRound(window()->height() * windowDpr));
    }
    return QSize(std::max(x1 - x0, 1), std::max(y1 - y0, 1));
}

void RetainedSurface::paintFormBlend(const FormBlendArgs &blend)
{
    ensureImage();
    const double channels[6] = {blend.channels[0], blend.channels[1], blend.channels[2],
                                blend.channels[3], blend.channels[4], blend.channels[5]};
    BandLine next = formBlendLine(m_image.size(), m_image.devicePixelRatio(), pixelsPerTwip(),
                                  channels, blend.orientation, blend.effect);
    // What the new blend leaves unpainted keeps what the surface showed: the old line's pixels
    // there go into the image first.
    keepWhereUnpainted(next);
    m_band = std::move(next);
    update();
}

void RetainedSurface::updateTwips(const QRectF &twips)
{
    const double s = pixelsPerTwip() * m_image.devicePixelRatio();
    const QRectF r = twips.normalized();
    const int x0 = pixels::deviceEdge(r.left() * s, m_image.width());
    const int x1 = pixels::deviceEdge(r.right() * s, m_image.width());
    const int y0 = pixels::deviceEdge(r.top() * s, m_image.height());
    const int y1 = pixels::deviceEdge(r.bottom() * s, m_image.height());
    if (x0 >= x1 || y0 >= y1)
        return;
    // The logical rectangle around those device pixels, one logical pixel to spare on each side
    // for the rounding of the widget's own position.
    const qreal dpr = m_image.devicePixelRatio();
    const QRect logical(QPoint(int(std::floor(x0 / dpr)) - 1, int(std::floor(y0 / dpr)) - 1),
                        QPoint(int(std::ceil(x1 / dpr)), int(std::ceil(y1 / dpr))));
    update(logical & rect());
}

bool RetainedSurface::ensureImage()
{
    const qreal dpr = devicePixelRatioF();
    const QSize size = deviceSize();
    if (m_image.size() == size && qFuzzyCompare(m_image.devicePixelRatio(), dpr))
        return false;
    // A new size keeps what the old surface showed at its top left, on the window's background.
    QImage next(size, QImage::Format_RGB32);
    next.setDevicePixelRatio(dpr);
    next.fill(palette().color(QPalette::Window));
    if (!m_image.isNull()) {
        if (qFuzzyCompare(m_image.devicePixelRatio(), dpr)) {
            const QRect kept = next.rect() & m_image.rect();
            writeInside(next.bits(), next.bytesPerLine(), kept);
        } else {
            foldBandLine();
            QPainter painter(&next);
            painter.drawImage(QPointF(0, 0), m_image);
        }
    }
    m_image = std::move(next);
    m_band = BandLine();
    return true;
}

void RetainedSurface::foldBandLine()
{
    if (m_band.isNull())
        return;
    m_band.write(m_image.bits(), m_image.bytesPerLine(), m_image.rect());
    m_band = BandLine();
}

void RetainedSurface::keepWhereUnpainted(const BandLine &next)
{
    if (m_band.isNull())
        return;
    if (next.isNull() || next.rows() != m_band.rows() || next.size() != m_band.size()
        || next.acrossFrom() != m_band.acrossFrom() || next.acrossTo() != m_band.acrossTo()) {
        foldBandLine();
        return;
    }
    // The stretches along the line that the new blend does not paint: usually a strip at an
    // edge, one band wide.
    const bool rows = m_band.rows();
    const auto fold = [&](int from, int to) {
        if (from >= to)
            return;
        const QRect r = rows ? QRect(0, from, m_image.width(), to - from)
                             : QRect(from, 0, to - from, m_image.height());
        m_band.write(m_image.bits() + qsizetype(r.y()) * m_image.bytesPerLine()
                         + qsizetype(r.x()) * qsizetype(sizeof(QRgb)),
                     m_image.bytesPerLine(), r);
    };
    int from = 0;
    for (const BandLine::Run &segment : next.segments()) {
        fold(from, segment.from);
        from = segment.to;
    }
    fold(from, next.length());
    m_band = BandLine();
}

void RetainedSurface::writeInside(uchar *target, qsizetype bytesPerLine, const QRect &r) const
{
    if (r.isEmpty())
        return;
    const qsizetype rowBytes = qsizetype(r.width()) * qsizetype(sizeof(QRgb));
    uchar *const imageBits = const_cast<uchar *>(m_image.constBits());
    const qsizetype imageBytesPerLine = m_image.bytesPerLine();
    const auto imageRow = [&](int y) {
        return pixels::line(imageBits, imageBytesPerLine, y) + r.left();
    };
    const auto targetRow = [&](int y) {
        return pixels::line(target, bytesPerLine, y - r.top());
    };
    const auto copyImage = [&](int y, int x0, int x1) {
        x0 = std::max(x0, r.left());
        x1 = std::min(x1, r.right() + 1);
        if (x0 < x1)
            pixels::copy(targetRow(y) + (x0 - r.left()), imageRow(y) + (x0 - r.left()),
                         std::size_t(x1 - x0));
    };
    if (m_band.isNull()) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::memcpy(targetRow(y), imageRow(y), std::size_t(rowBytes));
        return;
    }
    // The image where the line paints nothing, then the line.
    const int acrossFrom = m_band.acrossFrom();
    const int acrossTo = m_band.acrossTo();
    if (m_band.rows()) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            if (!m_band.isPainted(y)) {
                copyImage(y, r.left(), r.right() + 1);
                continue;
            }
            copyImage(y, r.left(), acrossFrom);
            copyImage(y, acrossTo, r.right() + 1);
        }
    } else {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            if (y < acrossFrom || y >= acrossTo) {
                copyImage(y, r.left(), r.right() + 1);
                continue;
            }
            int from = r.left();
            for (const BandLine::Run &segment : m_band.segments()) {
                copyImage(y, from, segment.from);
                from = std::max(from, segment.to);
            }
            copyImage(y, from, r.right() + 1);
        }
    }
    m_band.write(target, bytesPerLine, r);
}

QRgb RetainedSurface::pixelAt(int x, int y) const
{
    if (m_band.covers(x, y))
        return m_band.pixelAt(m_band.rows() ? y : x);
    return m_image.pixel(x, y);
}

void RetainedSurface::writePixels(uchar *target, qsizetype bytesPerLine, const QRect &r) const
{
    const QRect inside = r & m_image.rect();
    if (inside.isEmpty()) {
        // Wholly beyond the surface (which Qt's rounding should never give): its nearest pixels.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb *row = pixels::line(target, bytesPerLine, y - r.top());
            for (int x = r.left(); x <= r.right(); ++x)
                row[x - r.left()] = pixelAt(std::clamp(x, 0, m_image.width() - 1),
                                            std::clamp(y, 0, m_image.height() - 1));
        }
        return;
    }
    writeInside(target + qsizetype(inside.top() - r.top()) * bytesPerLine
                    + qsizetype(inside.left() - r.left()) * qsizetype(sizeof(QRgb)),
                bytesPerLine, inside);
    if (inside == r)
        return;
    // Pixels of the region beyond the surface's last row or column (Qt may round one more into a
    // region than into the widget): the nearest pixel written.
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QRgb *row = pixels::line(target, bytesPerLine, y - r.top());
        const int sy = std::clamp(y, inside.top(), inside.bottom());
        if (sy != y)
            pixels::copy(row + (inside.left() - r.left()),
                         pixels::line(target, bytesPerLine, sy - r.top())
                             + (inside.left() - r.left()),
                         std::size_t(inside.width()));
        for (int x = r.left(); x < inside.left(); ++x)
            row[x - r.left()] = row[inside.left() - r.left()];
        for (int x = inside.right() + 1; x <= r.right(); ++x)
            row[x - r.left()] = row[inside.right() - r.left()];
    }
}

bool RetainedSurface::paintStraight(QPainter &painter)
{
    QPaintEngine *const engine = painter.paintEngine();
    QPaintDevice *const device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return false;
    QImage *const target = static_cast<QImage *>(device);
    if (!pixels::isDirectFormat(target->format()))
        return false;
    const QTransform t = painter.deviceTransform();
    const qreal dpr = m_image.devicePixelRatio();
    if (t.type() > QTransform::TxScale || !qFuzzyCompare(t.m11(), dpr)
        || !qFuzzyCompare(t.m22(), dpr))
        return false;

    // The surface's first pixel in the backing store, and the pixels Qt lets this paint touch:
    // the region to repaint, already in device pixels.
    const QPoint origin(boundary(t.dx()), boundary(t.dy()));
    const QPoint clipEnd(boundary(t.dx() + width() * dpr), boundary(t.dy() + height() * dpr));
    QRegion region = engine->systemClip();
    if (region.isEmpty())
        region = QRect(origin, clipEnd - QPoint(1, 1));
    // The surface's pixels beyond the clip Qt gives it, at the window's edge (see deviceSize()),
    // go with the rectangles that reach the clip's edge.
    const QRect surface = QRect(origin, m_image.size()) & target->rect();
    if (surface.right() >= clipEnd.x() || surface.bottom() >= clipEnd.y()) {
        QRegion widened;
        for (QRect r : region) {
            if (r.right() + 1 == clipEnd.x())
                r.setRight(std::max(r.right(), surface.right()));
            if (r.bottom() + 1 == clipEnd.y())
                r.setBottom(std::max(r.bottom(), surface.bottom()));
            widened += r;
        }
        region = widened;
    }
    uchar *const bits = target->bits();
    const qsizetype bytesPerLine = target->bytesPerLine();
    for (const QRect &area : region) {
        const QRect r = area & target->rect();
        if (r.isEmpty())
            continue;
        writePixels(bits + qsizetype(r.top()) * bytesPerLine
                        + qsizetype(r.left()) * qsizetype(sizeof(QRgb)),
                    bytesPerLine, r.translated(-origin));
    }
    return true;
}

void RetainedSurface::paintThroughPainter(QPainter &painter, const QRegion &region)
{
    // Each rectangle as an exact copy of its device pixels, which QPainter maps as it must.
    const qreal dpr = m_image.devicePixelRatio();
    for (const QRect &area : region) {
        const QRect device(QPoint(boundary(area.left() * dpr), boundary(area.top() * dpr)),
                           QPoint(boundary((area.right() + 1) * dpr) - 1,
                                  boundary((area.bottom() + 1) * dpr) - 1));
        const QRect r = device & m_image.rect();
        if (r.isEmpty())
            continue;
        QImage piece(r.size(), QImage::Format_RGB32);
        writePixels(piece.bits(), piece.bytesPerLine(), r);
        painter.drawImage(QRectF(r.left() / dpr, r.top() / dpr, r.width() / dpr, r.height() / dpr),
                          piece);
    }
}

void RetainedSurface::paintEvent(QPaintEvent *event)
{
    if (ensureImage()) {
        // The pixel ratio changed under us (the window moved to another screen): what was
        // drawn is stale, so ask for a fresh drawing once the paint is over.
        m_notifyOnPaint = true;
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT surfaceResized(); }, Qt::QueuedConnection);
    }
    QPainter painter(this);
    if (!paintStraight(painter))
        paintThroughPainter(painter, event->region());
    if (m_notifyOnPaint) {
        m_notifyOnPaint = false;
        // Nothing may change a widget from inside a paint event: the drawing comes after it.
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT paintNotified(); }, Qt::QueuedConnection);
    }
}

void RetainedSurface::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_notifyOnPaint = true;
}

void RetainedSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (ensureImage())
        Q_EMIT surfaceResized();
}

void RetainedSurface::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Its device size depends on where it lies in the window.
    if (ensureImage())
        Q_EMIT surfaceResized();
}

} // namespace tintwave
