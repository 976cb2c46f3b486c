// Centring a window on its screen by its outer rectangle, frame included.
#pragma once

class QWidget;

namespace tintwave {

// Moves `window` so that its outer rectangle is centred on its screen; its size is not changed
// and nothing is clamped. Where the frame is known already (a window shown before; on Windows a
// window once it is created) it counts at once. Otherwise the window is placed by its own size,
// which is right where no frame comes (offscreen, X without a window manager), and centred once
// more, by its frame, when it is first exposed: by then a window manager has framed it. Nothing
// after that moves it, so a place the user drags it to stays.
void centreOnScreen(QWidget *window);

} // namespace tintwave
