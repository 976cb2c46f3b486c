#include "RetainedSurface.h"

#include <QPaintEvent>
#include <QPainter>

#include "Tintwave.h"
#include "Twips.h"

namespace tintwave {

RetainedSurface::RetainedSurface(QWidget *parent) : QWidget(parent)
{
    // Every pixel comes from the image: Qt need not clear behind it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
}

QImage &RetainedSurface::image()
{
    ensureImage();
    return m_image;
}

double RetainedSurface::pixelsPerTwip() const
{
    return pixelsPerTwipOf(this);
}

void RetainedSurface::paintFormBlend(const FormBlendArgs &blend)
{
    const auto &c = blend.channels;
    Tintwave(image(), pixelsPerTwip(), c[0], c[1], c[2], c[3], c[4], c[5], blend.orientation,
             blend.effect);
    update();
}

bool RetainedSurface::ensureImage()
{
    const qreal dpr = devicePixelRatioF();
    const QSize deviceSize = (QSizeF(size()) * dpr).toSize();
    if (m_image.size() == deviceSize && qFuzzyCompare(m_image.devicePixelRatio(), dpr))
        return false;
    // A new size keeps what the old surface showed at its top left, on the window's background.
    QImage next(deviceSize.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    next.setDevicePixelRatio(dpr);
    next.fill(palette().color(QPalette::Window));
    if (!m_image.isNull()) {
        QPainter painter(&next);
        painter.drawImage(QPointF(0, 0), m_image);
    }
    m_image = std::move(next);
    return true;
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
    const QRect r = event->rect();
    const qreal dpr = m_image.devicePixelRatio();
    painter.drawImage(r, m_image, QRectF(r.topLeft() * dpr, r.size() * dpr));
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

} // namespace tintwave
