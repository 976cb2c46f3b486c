/*
 * Reports every Ctrl+Alt key as a command, without reading the event.
 */
#include "PlatformKeys.h"

namespace tintwave {

bool isAltGrCharacter(const QKeyEvent &)
{
    return false;
}

} // namespace tintwave
