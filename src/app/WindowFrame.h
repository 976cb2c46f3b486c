// The frame the window system puts round a top-level window, asked for before the window is
// shown: the one place that differs by window system for centring a window by its outer
// rectangle.
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace tintwave {

// The frame `window` (created, shown or not) has or will get: zero margins where no frame comes
// (offscreen, X without a window manager); null where the window system cannot tell before the
// window is framed.
std::optional<QMargins> expectedFrameMargins(QWidget *window);

} // namespace tintwave
