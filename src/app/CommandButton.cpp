#include "CommandButton.h"

#include <QShortcutEvent>

namespace tintwave {

CommandButton::CommandButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
}

bool CommandButton::event(QEvent *event)
{
    // The access letter is the button's only shortcut. Where two controls share it, the button
    // only takes the focus, as every push button does.
    if (event->type() == QEvent::Shortcut && !static_cast<QShortcutEvent *>(event)->isAmbiguous()
        && isEnabled()) {
        click();
        return true;
    }
    return QPushButton::event(event);
}

} // namespace tintwave
