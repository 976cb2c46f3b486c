#include "FavoriteTable.h"

namespace tintwave {

// The first is the blend the main window starts with; only the third is horizontal.
const std::array<Favorite, FavoriteCount> Favorites = {{
    {"&1) Gold Bar", {130, 75, 0, 255, 255, 100}, -1, 1},
    {"&2) Morning Ocean", {225, 114, 162, 95, 108, 233}, -1, -1},
    {"&3) Rose Cylinder", {62, 0, 123, 245, 15, 122}, 1, 1},
    {"&4) Sunset", {135, 0, 255, 255, 255, 163}, -1, -1},
    {"&5) Green Meadow", {140, 255, 190, 0, 25, 25}, -1, -1},
    {"&6) Citrus", {255, 128, 0, 255, 0, 255}, -1, -1},
    {"&7) Metal Bar", {50, 50, 50, 255, 255, 255}, -1, 1},
    {"&8) Lemon Lime", {238, 253, 131, 79, 130, 19}, -1, -1},
}};

} // namespace tintwave
