#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "WindowSystem.h"

namespace tintwave {

bool writeClipboardText(const QString &line)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(line);
    // Reading back tells whether the line really went onto the clipboard.
    if (clipboard->text() != line)
        return false;
    windowsystem::offerClipboardToManager();
    return true;
}

void releaseClipboard()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard->ownsClipboard())
        clipboard->clear();
}

} // namespace tintwave
