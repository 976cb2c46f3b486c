// What a screen reader speaks for the main window's controls: fixed names for the wells and the
// channel controls, and names of the swatches and the preview that follow the blend.
#pragma once

namespace tintwave {

struct MainWindowControls;

// The wells' names, each with the colour a click applies; set once.
void nameWells(const MainWindowControls &controls);

// Names the channel controls, the swatches and the preview after the scroll bars, the selection
// and the settings. A name is set only when it changes: setting one raises an accessibility
// event even when it is the same.
void updateAccessibleNames(const MainWindowControls &controls, int selectedBox, int orientation,
                           int effect);

} // namespace tintwave
