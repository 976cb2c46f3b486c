// Keeps a resizable window at sizes whose every device pixel Qt paints.
//
// Why. Qt gives a window a size in whole logical pixels: a window the window system makes N device
// pixels wide at a ratio f is round(N / f) logical pixels wide, and Qt sizes its backing store,
// paints and flushes round(round(N / f) * f) device columns. Where that is less than N (at 1.75,
// N = 1000 gives 571 logical pixels and 999 columns) the last column shows whatever the window
// system leaves there; where it is more (at 1.25, N = 1002 gives 1003 columns) the window paints
// for an area it does not show. Widgets also paint with f cut to 16 bits of fraction (1.1 is
// 72089 / 65536), which at some sizes rounds a pixel short of the backing store's edge (250
// logical pixels at 1.33: 332 columns painted of 333). Qt's own size hints do not prevent any
// of this: they step by round(f) device pixels. (Measured with Qt 6.4.2 on xcb and offscreen.)
//
// What it does. A length of L logical pixels is whole when the backing store's edge
// (round(L * f)) and the widgets' (floor(L * r + 1/2), r the widgets' ratio) agree. After every
// resize the window asks for the nearest whole size again, so that the window system's size is
// the one Qt paints whole. Where Qt's own steps are more than one device pixel (f of 1.5 and
// more), a window manager would not grant that request, so the window also tells it to step by
// the smallest number of logical pixels that is a whole number of device pixels (at 1.75: 4
// logical, 7 device pixels), from a base that keeps the window's first size.
#pragma once

#include <QObject>
#include <QSize>

class QWidget;

namespace tintwave {

class WholeWindowSizes : public QObject
{
    Q_OBJECT
public:
    // Watches `window`, a top-level widget, from now on.
    explicit WholeWindowSizes(QWidget *window);

    // Whether a length of `logical` pixels is painted whole at the window ratio `windowRatio` with
    // widgets painting at `widgetRatio`.
    static bool isWhole(int logical, double windowRatio, double widgetRatio);
    // The step in logical pixels a window manager is asked to keep (1: none asked), at a ratio.
    static int stepFor(double windowRatio, double widgetRatio);
    // The whole length nearest `logical`, no less than `minimum`, on the steps of `step` from
    // `base`.
    static int nearestWhole(int logical, int minimum, int step, int base, double windowRatio,
                            double widgetRatio);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applySteps();
    void askForWholeSize();

    QWidget *m_window;
    // The window's own minimum, before it was put on the steps.
    QSize m_minimum;
    int m_step = 1;
    QSize m_base;
    bool m_asking = false;
};

} // namespace tintwave
