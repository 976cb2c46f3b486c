// Putting the code line on the system clipboard.
#pragma once

class QString;

namespace tintwave {

// Clears the clipboard and puts the line on it as plain text; false when it did not take.
bool writeClipboardText(const QString &line);

} // namespace tintwave
