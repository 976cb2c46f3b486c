#include "ChannelEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace tintwave {

ChannelEdit::ChannelEdit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(3);
    setTextMargins(0, 0, 0, 0);
}

void ChannelEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    Q_EMIT gotFocus(event->reason());
}

void ChannelEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    Q_EMIT lostFocus(event->reason());
}

void ChannelEdit::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QLineEdit::keyPressEvent(event);
    if (enter)
        Q_EMIT enterPressed();
}

} // namespace tintwave
