// The two blend settings, with the numbers the code line and the form routine carry.
#pragma once

namespace tintwave {

enum Orientation : short { Horizontal = 1, Vertical = -1 };
enum Effect : short { Mirrored = 1, Linear = -1 };

} // namespace tintwave
