#include "WellLabel.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

namespace tintwave {

namespace {

// A well as a screen reader sees it: a button with a press action, out of the Tab order.
class WellAccessible : public QAccessibleWidget
{
public:
    explicit WellAccessible(WellLabel *well) : QAccessibleWidget(well, QAccessible::Button) { }
    QStringList actionNames() const override
    {
        return QAccessibleWidget::actionNames() << pressAction();
    }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            static_cast<WellLabel *>(widget())->press();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *wellAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(WellLabel::staticMetaObject.className())
        && object->isWidgetType())
        return new WellAccessible(static_cast<WellLabel *>(object));
    return nullptr;
}

} // namespace

WellLabel::WellLabel(const QColor &shown, QWidget *parent) : QLabel(parent)
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(wellAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, shown);
    p.setColor(QPalette::WindowText, Qt::black);
    setPalette(p);
}

void WellLabel::press()
{
    Q_EMIT clicked();
}

void WellLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void WellLabel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        press();
}

} // namespace tintwave
