// The band table: per channel, the value of each band from the top colour towards the bottom one.
#pragma once

#include "Colour.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tintwave {

// Entry 0 of each Box array is the top colour's channel, entry 1 the bottom's, entry 2 the step.
struct BoxValues
{
    std::array<double, 3> BoxRed {};
    std::array<double, 3> BoxGreen {};
    std::array<double, 3> BoxBlue {};

    // The entries of one channel: 0 red, 1 green, 2 blue.
    std::array<double, 3> &channel(int c) { return this->*members()[c]; }
    const std::array<double, 3> &channel(int c) const { return this->*members()[c]; }

private:
    using Entries = std::array<double, 3> BoxValues::*;
    static constexpr std::array<Entries, 3> members()
    {
        return {&BoxValues::BoxRed, &BoxValues::BoxGreen, &BoxValues::BoxBlue};
    }
};

// Bands are numbered from 1 to Size; entry 0 is unused. A build writes bands 1 to n only and
// leaves the rest as an earlier build left them.
template<std::size_t Size> struct BandTable
{
    static constexpr int capacity = int(Size);
    std::array<double, Size + 1> BandRed {};
    std::array<double, Size + 1> BandGreen {};
    std::array<double, Size + 1> BandBlue {};

    // Band colour k: each channel rounded half to even and kept within 0..255. k is expected in
    // 1..capacity; an index outside reads the nearest end of the table.
    ColourValue colour(int k) const;
};

// Fills in the steps of `box` and bands 1 to n of `table` (n is clamped to 1..capacity): band 1
// is the top colour, each further band adds the step, and a value below 0 becomes 0.
template<std::size_t Size> void buildBandTable(BoxValues &box, BandTable<Size> &table, int n);

// Fills in the steps of `box` for n bands (n at least 1): (entry 1 - entry 0) / n where the two
// entries differ, else 0.
inline void setBandSteps(BoxValues &box, int n)
{
    for (int c = 0; c < 3; ++c) {
        std::array<double, 3> &entries = box.channel(c);
        entries[2] = entries[0] != entries[1] ? (entries[1] - entries[0]) / n : 0.0;
    }
}

// The same bands without a table: fills in the steps of `box` for n bands (n at least 1) and
// hands bands 1 to n to visit(k, red, green, blue) in order, each value exactly as
// buildBandTable stores it. For a painter that needs each band once.
template<typename Visit> void forEachBandValue(BoxValues &box, int n, Visit visit)
{
    setBandSteps(box, n);
    // Repeated addition, as the bands have always been built; the last band stays one step short
    // of the bottom colour.
    const double stepRed = box.BoxRed[2];
    const double stepGreen = box.BoxGreen[2];
    const double stepBlue = box.BoxBlue[2];
    double red = box.BoxRed[0];
    double green = box.BoxGreen[0];
    double blue = box.BoxBlue[0];
    visit(1, red, green, blue);
    for (int k = 2; k <= n; ++k) {
        red = std::max(red + stepRed, 0.0);
        green = std::max(green + stepGreen, 0.0);
        blue = std::max(blue + stepBlue, 0.0);
        visit(k, red, green, blue);
    }
}

using PreviewBandTable = BandTable<301>;
using FormBandTable = BandTable<1501>;

extern template struct BandTable<301>;
extern template struct BandTable<1501>;
extern template void buildBandTable(BoxValues &, BandTable<301> &, int);
extern template void buildBandTable(BoxValues &, BandTable<1501> &, int);

} // namespace tintwave
