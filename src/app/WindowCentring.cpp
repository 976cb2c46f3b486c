#include "WindowCentring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace tintwave {

namespace {

bool isFramed(const QWidget *window)
{
    return window->isVisible() && window->frameGeometry().size() != window->size();
}

// Watches a window centred before it was framed, and centres it again once it is.
class CentreWhenFramed : public QObject
{
    Q_OBJECT
public:
    explicit CentreWhenFramed(QWidget *window) : QObject(window), m_window(window) { }

    void watch()
    {
        if (m_watching)
            return;
        m_watching = true;
        m_window->installEventFilter(this);
    }
    void stop()
    {
        if (!m_watching)
            return;
        m_watching = false;
        m_window->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && m_watching) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::WindowActivate:
            case QEvent::Expose:
                if (isFramed(m_window))
                    centreOnScreen(m_window);
                break;
            case QEvent::Hide:
                stop();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget *m_window;
    bool m_watching = false;
};

} // namespace

void centreOnScreen(QWidget *window)
{
    window->ensurePolished();
    if (window->layout())
        window->layout()->activate();
    if (!window->testAttribute(Qt::WA_Resized) && !window->isVisible())
        window->adjustSize();
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    const bool framed = isFramed(window);
    const QSize outer = framed ? window->frameGeometry().size() : window->size();
    const double left = area.width() / 2.0 - outer.width() / 2.0;
    const double top = area.height() / 2.0 - outer.height() / 2.0;
    window->move(area.left() + int(std::floor(left)), area.top() + int(std::floor(top)));

    auto *watcher = window->findChild<CentreWhenFramed *>(QString(), Qt::FindDirectChildrenOnly);
    if (framed) {
        if (watcher)
            watcher->stop();
    } else {
        if (!watcher)
            watcher = new CentreWhenFramed(window);
        watcher->watch();
    }
}

} // namespace tintwave

#include "WindowCentring.moc"
