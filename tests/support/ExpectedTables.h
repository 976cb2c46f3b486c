// The colour wells and the favourites as the program must offer them, written out here once for
// every suite that checks them, apart from the program's own tables.
#pragma once

#include <array>

namespace tintwave::testing {

struct ExpectedWell
{
    std::array<int, 3> shown; // red, green, blue of the well's background
    std::array<int, 3> applied; // red, green, blue a click gives the selected box
};

// Well k stands in row k / 8 and column k % 8 of the grid.
inline constexpr std::array<ExpectedWell, 48> ExpectedWells {{
    {{255, 192, 192}, {255, 180, 180}}, // 0
    {{255, 224, 192}, {255, 200, 150}}, // 1
    {{255, 255, 192}, {255, 255, 200}}, // 2
    {{192, 255, 192}, {165, 255, 165}}, // 3
    {{192, 255, 255}, {185, 255, 255}}, // 4
    {{192, 192, 255}, {200, 200, 255}}, // 5
    {{255, 192, 255}, {255, 200, 255}}, // 6
    {{255, 255, 255}, {255, 255, 255}}, // 7
    {{255, 128, 128}, {255, 140, 140}}, // 8
    {{255, 192, 128}, {255, 175, 125}}, // 9
    {{255, 255, 128}, {255, 255, 100}}, // 10
    {{128, 255, 128}, {80, 255, 80}}, // 11
    {{128, 255, 255}, {90, 255, 255}}, // 12
    {{128, 128, 255}, {100, 100, 255}}, // 13
    {{255, 128, 255}, {255, 100, 255}}, // 14
    {{224, 224, 224}, {200, 200, 200}}, // 15
    {{255, 0, 0}, {255, 0, 0}}, // 16
    {{255, 128, 0}, {255, 128, 0}}, // 17
    {{255, 255, 0}, {255, 255, 0}}, // 18
    {{0, 255, 0}, {0, 255, 0}}, // 19
    {{0, 255, 255}, {0, 255, 255}}, // 20
    {{0, 0, 255}, {0, 0, 255}}, // 21
    {{255, 0, 255}, {255, 0, 255}}, // 22
    {{192, 192, 192}, {150, 150, 150}}, // 23
    {{192, 0, 0}, {200, 0, 0}}, // 24
    {{192, 64, 0}, {180, 50, 0}}, // 25
    {{192, 192, 0}, {200, 200, 0}}, // 26
    {{0, 192, 0}, {0, 200, 0}}, // 27
    {{0, 192, 192}, {0, 200, 200}}, // 28
    {{0, 0, 192}, {0, 0, 200}}, // 29
    {{192, 0, 192}, {200, 0, 200}}, // 30
    {{128, 128, 128}, {100, 100, 100}}, // 31
    {{128, 0, 0}, {150, 0, 0}}, // 32
    {{128, 64, 0}, {130, 75, 0}}, // 33
    {{128, 128, 0}, {150, 150, 0}}, // 34
    {{0, 128, 0}, {0, 150, 0}}, // 35
    {{0, 128, 128}, {0, 150, 150}}, // 36
    {{0, 0, 128}, {0, 0, 150}}, // 37
    {{128, 0, 128}, {150, 0, 150}}, // 38
    {{64, 64, 64}, {50, 50, 50}}, // 39
    {{64, 0, 0}, {75, 0, 0}}, // 40
    {{50, 25, 0}, {50, 25, 0}}, // 41
    {{64, 64, 0}, {75, 75, 0}}, // 42
    {{0, 64, 0}, {0, 75, 0}}, // 43
    {{0, 64, 64}, {0, 75, 75}}, // 44
    {{0, 0, 64}, {0, 0, 75}}, // 45
    {{64, 0, 64}, {75, 0, 75}}, // 46
    {{0, 0, 0}, {0, 0, 0}}, // 47
}};

// The wells that apply exactly the colour they show.
inline constexpr std::array<int, 10> WellsApplyingWhatTheyShow {7,  16, 17, 18, 19,
                                                                20, 21, 22, 41, 47};

struct ExpectedFavorite
{
    const char *caption; // with its access letter
    std::array<int, 6> channels; // top red, green, blue, bottom red, green, blue
    short orientation; // 1 horizontal, -1 vertical
    short effect; // 1 mirrored, -1 linear
};

// mnu1 to mnu8, in menu order.
inline constexpr std::array<ExpectedFavorite, 8> ExpectedFavorites {{
    {"&1) Gold Bar", {130, 75, 0, 255, 255, 100}, -1, 1},
    {"&2) Morning Ocean", {225, 114, 162, 95, 108, 233}, -1, -1},
    {"&3) Rose Cylinder", {62, 0, 123, 245, 15, 122}, 1, 1},
    {"&4) Sunset", {135, 0, 255, 255, 255, 163}, -1, -1},
    {"&5) Green Meadow", {140, 255, 190, 0, 25, 25}, -1, -1},
    {"&6) Citrus", {255, 128, 0, 255, 0, 255}, -1, -1},
    {"&7) Metal Bar", {50, 50, 50, 255, 255, 255}, -1, 1},
    {"&8) Lemon Lime", {238, 253, 131, 79, 130, 19}, -1, -1},
}};

} // namespace tintwave::testing
