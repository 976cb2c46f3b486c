// Centring a window on its screen, by its outer rectangle once the window manager has framed it.
#pragma once

class QWidget;

namespace tintwave {

// Moves `window` so that its outer rectangle is centred on its screen; its size is not changed
// and nothing is clamped. Until the window manager has framed the window, its own size stands
// for the outer one, and the window is centred again as soon as it is framed. Hidden before
// that, it keeps the place it has: later showings do not centre it.
void centreOnScreen(QWidget *window);

} // namespace tintwave
