#include "Clipboard.h"

namespace tintwave {

void offerClipboardToManager()
{
    // The clipboard keeps what was put on it after the program ends: nothing to hand over.
}

} // namespace tintwave
