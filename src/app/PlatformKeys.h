// Where window systems report the same keys differently: Windows has no AltGr modifier of its
// own and reports the AltGr key as Ctrl+Alt held together.
#pragma once

class QKeyEvent;

namespace tintwave {

// Whether a key held with Ctrl and Alt (and no Meta) carries a character of the keyboard layout's
// AltGr level, which the user means to type. Where AltGr is a modifier of its own (X11, where Qt
// reports it as the group switch) a Ctrl+Alt key is always a command.
bool isAltGrCharacter(const QKeyEvent &event);

} // namespace tintwave
