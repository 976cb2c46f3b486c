// The program's icon: three horizontal bands, red, magenta and blue.
#pragma once

#include <QIcon>
#include <QImage>

namespace tintwave {

// 32 x 32, opaque: rows 0-11 red, 12-19 magenta, 20-31 blue.
QImage appIconImage();
QIcon appIcon();

} // namespace tintwave
