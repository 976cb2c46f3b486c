#include "WindowFrame.h"

#include <QWidget>
#include <QWindow>

namespace tintwave {

std::optional<QMargins> expectedFrameMargins(QWidget *window)
{
    // Windows works the frame out as it creates the window.
    window->winId();
    return window->windowHandle()->frameMargins();
}

} // namespace tintwave
