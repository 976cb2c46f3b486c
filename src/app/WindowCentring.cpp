#include "WindowCentring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace tintwave {

namespace {

void moveToCentre(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    // The frame, where the window system has told it; the window's own rectangle otherwise.
    const QSize outer = window->frameGeometry().size();
    const double left = area.width() / 2.0 - outer.width() / 2.0;
    const double top = area.height() / 2.0 - outer.height() / 2.0;
    window->move(area.left() + int(std::floor(left)), area.top() + int(std::floor(top)));
}

bool hasFrame(const QWidget *window)
{
    return window->frameGeometry().size() != window->size();
}

// Centres a window once more, by its frame, at its first exposure; then it is gone.
class CentreAtFirstExposure : public QObject
{
    Q_OBJECT
public:
    explicit CentreAtFirstExposure(QWidget *window) : QObject(window), m_window(window)
    {
        window->windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window->windowHandle()) {
            if (event->type() == QEvent::Expose && m_window->windowHandle()->isExposed()) {
                if (hasFrame(m_window))
                    moveToCentre(m_window);
                deleteLater();
                watched->removeEventFilter(this);
            } else if (event->type() == QEvent::Hide) {
                deleteLater();
                watched->removeEventFilter(this);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
};

} // namespace

void centreOnScreen(QWidget *window)
{
    window->ensurePolished();
    if (window->layout())
        window->layout()->activate();
    if (!window->testAttribute(Qt::WA_Resized) && !window->isVisible())
        window->adjustSize();
    const bool shownBefore = window->windowHandle() && window->windowHandle()->isVisible();
    // A native window of its own tells the frame where the window system knows it before the
    // window is shown (Windows); X learns it only once a window manager has framed the window.
    window->winId();
    moveToCentre(window);
    if (!shownBefore && !hasFrame(window)
        && !window->findChild<CentreAtFirstExposure *>(QString(), Qt::FindDirectChildrenOnly))
        new CentreAtFirstExposure(window);
}

} // namespace tintwave

#include "WindowCentring.moc"
