// The sample window: a resizable window whose whole client area shows the blend, repainted on
// every resize from the main window's texts and option buttons.
#pragma once

#include <QMainWindow>

#include <functional>

#include "RetainedSurface.h"

class QAction;
class QLabel;

namespace tintwave {

class frmSmpl : public QMainWindow
{
    Q_OBJECT
public:
    // Reads the blend to paint, at every resize.
    using BlendSource = std::function<FormBlendArgs()>;
    explicit frmSmpl(BlendSource source, QWidget *parent = nullptr);

    RetainedSurface *surface() const { return m_surface; }
    QLabel *Label1 = nullptr;
    QAction *mnuExit = nullptr;
    int paintCount() const { return m_paintCount; }

Q_SIGNALS:
    // "&Close", or a close command the window manager offers after all: back to the main window.
    void returnRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void repaintBlend();

    BlendSource m_source;
    RetainedSurface *m_surface = nullptr;
    int m_paintCount = 0;
};

} // namespace tintwave
