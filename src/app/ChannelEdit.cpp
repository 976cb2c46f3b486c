#include "ChannelEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace tintwave {

ChannelEdit::ChannelEdit(QWidget *parent) : QLineEdit(parent)
{
    setMaxLength(3);
    setTextMargins(0, 0, 0, 0);
    showSelection(false);
}

void ChannelEdit::showSelection(bool shown)
{
    // Every box keeps its whole text selected; only the focused one shows it, so the user can
    // tell where typing goes.
    QPalette p = palette();
    const QPalette standard = QApplication::palette(this);
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight,
                   standard.color(group, shown ? QPalette::Highlight : QPalette::Base));
        p.setColor(group, QPalette::HighlightedText,
                   standard.color(group, shown ? QPalette::HighlightedText : QPalette::Text));
    }
    setPalette(p);
}

void ChannelEdit::focusInEvent(QFocusEvent *event)
{
    showSelection(true);
    QLineEdit::focusInEvent(event);
    Q_EMIT gotFocus(event->reason());
}

void ChannelEdit::focusOutEvent(QFocusEvent *event)
{
    // A menu or a message box taking the focus for a moment leaves the selection shown.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        showSelection(false);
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
