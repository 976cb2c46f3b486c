// The mini window: a small window painted once with the blend, around one button that leads back
// to the main window. Its painting is retained, so covering it or minimising it loses nothing.
#pragma once

#include <QWidget>

class QPushButton;

namespace tintwave {

class RetainedSurface;

class frmHide : public QWidget
{
    Q_OBJECT
public:
    explicit frmHide(QWidget *parent = nullptr);

    // Paints the blend over the whole client area (the form blend routine), once.
    void paintBlend(const int (&channels)[6], int orientation, int effect);

    RetainedSurface *surface() const { return m_surface; }
    QPushButton *cmdMenu = nullptr;

Q_SIGNALS:
    // The button, or the user's close command: back to the main window.
    void returnRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void repaintBlend();

    RetainedSurface *m_surface = nullptr;
    int m_channels[6] {};
    int m_orientation = -1;
    int m_effect = 1;
};

} // namespace tintwave
