// The eight ready-made blends of the Favorites menu.
#pragma once

#include <array>

namespace tintwave {

struct Favorite
{
    const char *caption; // with its access letter
    std::array<int, 6> channels; // top red, green, blue, bottom red, green, blue
    short orientation; // 1 horizontal, -1 vertical
    short effect; // 1 mirrored, -1 linear
};

inline constexpr int FavoriteCount = 8;

extern const std::array<Favorite, FavoriteCount> Favorites;

} // namespace tintwave
