// The two blend settings, as the numbers that the code line and the form routine carry.
#pragma once

namespace tintwave {

// Orientation: horizontal (the colour changes from left to right) or vertical (top to bottom).
inline constexpr short Horizontal = 1;
inline constexpr short Vertical = -1;
// Effect: mirrored (top colour to bottom colour and back) or linear (top colour to bottom colour).
inline constexpr short Mirrored = 1;
inline constexpr short Linear = -1;

} // namespace tintwave
