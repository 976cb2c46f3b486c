// A window's drawing surface beneath its controls, kept as an image: whatever was drawn on it
// stays visible when the window is covered and uncovered, and paintEvent only copies it.
#pragma once

#include <QImage>
#include <QWidget>

#include "FormBlend.h"

namespace tintwave {

class RetainedSurface : public QWidget
{
    Q_OBJECT
public:
    explicit RetainedSurface(QWidget *parent = nullptr);

    // The image to draw on, sized to the widget in device pixels. After drawing, call update().
    QImage &image();
    // Logical pixels per twip of this surface.
    double pixelsPerTwip() const;
    // Paints the blend over the whole surface with the form blend routine, and shows it.
    void paintFormBlend(const FormBlendArgs &blend);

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

private:
    bool ensureImage();

    QImage m_image;
    bool m_notifyOnPaint = true;
};

} // namespace tintwave
