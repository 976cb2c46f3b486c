// The 48 colour wells: where each stands, the colour it shows and the colour a click applies.
#pragma once

#include <array>

namespace tintwave {

struct Well
{
    std::array<int, 3> shown; // red, green, blue of the well's background
    std::array<int, 3> applied; // red, green, blue a click gives the selected box
};

inline constexpr int WellCount = 48;
inline constexpr int WellColumns = 8;

extern const std::array<Well, WellCount> Wells;

// Position and size in twips on the main window: 8 columns by 6 rows.
inline constexpr int wellLeft(int k)
{
    return 60 + 285 * (k % WellColumns);
}
inline constexpr int wellTop(int k)
{
    return 1230 + 315 * (k / WellColumns);
}
inline constexpr int WellWidth = 270;
inline constexpr int WellHeight = 300;

} // namespace tintwave
