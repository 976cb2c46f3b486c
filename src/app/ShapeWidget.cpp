#include "ShapeWidget.h"

#include <QPainter>

#include "DeviceLines.h"

namespace tintwave {

ShapeWidget::ShapeWidget(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ShapeWidget::setFillColor(const QColor &color)
{
    if (color == m_fill)
        return;
    m_fill = color;
    update();
}

void ShapeWidget::setBorderColor(const QColor &color)
{
    if (color == m_border)
        return;
    m_border = color;
    update();
}

void ShapeWidget::setBorderWidth(int pixels)
{
    m_borderWidth = pixels;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_fill.isValid())
        painter.fillRect(rect(), m_fill);
    // The border in whole device lines, the same width on every side at any scale.
    drawDeviceFrame(painter, rect(), m_borderWidth, m_border);
}

} // namespace tintwave
