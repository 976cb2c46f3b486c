#include "MenuItemAccessible.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QWindow>

namespace tintwave {

namespace {

// The caption before a tab (what follows a tab is a shortcut shown beside it).
QString captionOf(const QString &text)
{
    return text.section(QLatin1Char('\t'), 0, 0);
}

// The caption without its ampersands ("&&" stands for one ampersand).
QString withoutAmpersands(const QString &caption)
{
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                plain += caption.at(++i);
            continue;
        }
        plain += caption.at(i);
    }
    return plain;
}

// The character after the first single ampersand, or nothing.
QString accessLetter(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.at(i + 1).toUpper();
    }
    return {};
}

QAccessibleInterface *menuItemAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String("QAction"))
        return nullptr;
    auto *action = qobject_cast<QAction *>(object);
    if (!action)
        return nullptr;
    QMenu *menu = nullptr;
    for (QObject *owner : action->associatedObjects()) {
        if (qobject_cast<QMenuBar *>(owner))
            return nullptr; // Alt and the letter do open a menu of the menu bar
        if (auto *m = qobject_cast<QMenu *>(owner))
            menu = m;
    }
    return menu ? new MenuItemAccessible(menu, action) : nullptr;
}

} // namespace

MenuItemAccessible::MenuItemAccessible(QMenu *menu, QAction *action)
    : m_menu(menu), m_action(action)
{ }

void MenuItemAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(menuItemAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

bool MenuItemAccessible::isValid() const
{
    return m_menu && m_action;
}

QObject *MenuItemAccessible::object() const
{
    return m_action;
}

QWindow *MenuItemAccessible::window() const
{
    if (!m_menu)
        return nullptr;
    if (QWindow *own = m_menu->windowHandle())
        return own;
    return m_menu->nativeParentWidget() ? m_menu->nativeParentWidget()->windowHandle() : nullptr;
}

QAccessibleInterface *MenuItemAccessible::childAt(int, int) const
{
    return nullptr;
}

QAccessibleInterface *MenuItemAccessible::parent() const
{
    return m_menu ? QAccessible::queryAccessibleInterface(m_menu) : nullptr;
}

QAccessibleInterface *MenuItemAccessible::child(int index) const
{
    if (index == 0 && m_action && m_action->menu())
        return QAccessible::queryAccessibleInterface(m_action->menu());
    return nullptr;
}

int MenuItemAccessible::childCount() const
{
    return m_action && m_action->menu() ? 1 : 0;
}

int MenuItemAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    return child && m_action && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
}

QString MenuItemAccessible::text(QAccessible::Text t) const
{
    if (!m_action)
        return {};
    switch (t) {
    case QAccessible::Name:
        return withoutAmpersands(captionOf(m_action->text()));
    case QAccessible::Accelerator:
        if (!m_action->shortcut().isEmpty())
            return m_action->shortcut().toString(QKeySequence::NativeText);
        if (m_action->text().contains(QLatin1Char('\t')))
            return m_action->text().section(QLatin1Char('\t'), 1);
        // Inside an open menu the letter alone chooses the item.
        return accessLetter(captionOf(m_action->text()));
    case QAccessible::Help:
        return m_action->whatsThis();
    default:
        return {};
    }
}

void MenuItemAccessible::setText(QAccessible::Text t, const QString &text)
{
    if (t == QAccessible::Name && m_action)
        m_action->setText(text);
}

QRect MenuItemAccessible::rect() const
{
    if (!isValid() || !m_menu->isVisible())
        return {};
    const QRect r = m_menu->actionGeometry(m_action);
    return r.translated(m_menu->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role MenuItemAccessible::role() const
{
    return m_action && m_action->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
}

QAccessible::State MenuItemAccessible::state() const
{
    QAccessible::State s;
    if (!isValid())
        return s;
    if (!m_menu->isVisible() || !m_action->isVisible())
        s.invisible = true;
    if (m_menu->activeAction() == m_action)
        s.focused = true;
    if (m_menu->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, m_menu))
        s.hotTracked = true;
    if (m_action->isSeparator() || !m_action->isEnabled())
        s.disabled = true;
    s.checkable = m_action->isCheckable();
    s.checked = m_action->isChecked();
    return s;
}

void *MenuItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList MenuItemAccessible::actionNames() const
{
    if (!m_action || !m_action->isEnabled() || m_action->isSeparator())
        return {};
    return {m_action->menu() ? showMenuAction() : pressAction()};
}

void MenuItemAccessible::doAction(const QString &actionName)
{
    if (!isValid() || !m_action->isEnabled())
        return;
    if (actionName == pressAction()) {
        m_action->trigger();
    } else if (actionName == showMenuAction()) {
        if (m_action->menu() && m_action->menu()->isVisible())
            m_action->menu()->hide();
        else
            m_menu->setActiveAction(m_action);
    }
}

QStringList MenuItemAccessible::keyBindingsForAction(const QString &) const
{
    // No key runs the item from the window; the access letter is its accelerator text.
    return {};
}

} // namespace tintwave
