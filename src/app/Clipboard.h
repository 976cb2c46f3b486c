// Putting the code line on the system clipboard, and leaving it there when the program ends.
#pragma once

class QString;

namespace tintwave {

// Puts the line on the clipboard as plain text in place of all it held; false when it did not take.
// Where the window system's clipboard lives in the program that copied (X11), a clipboard manager
// that takes copies over on request is asked to take the line now.
bool writeClipboardText(const QString &line);

// Called as the program ends: lets go of the clipboard if the program still holds it, so that the
// program ends at once. On X11 Qt would otherwise ask a clipboard manager for the hand-over as it
// shuts down and wait for its answer, up to 5 seconds with a manager that never answers; the
// managers that keep copies have the line already (they copy it as it comes, or took it over when
// writeClipboardText asked them to).
void releaseClipboard();

} // namespace tintwave
