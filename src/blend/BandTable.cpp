#include "BandTable.h"

#include "Rounding.h"

#include <algorithm>

namespace tintwave {

template<std::size_t Size> ColourValue BandTable<Size>::colour(int k) const
{
    // Callers stay within 1..capacity; a stray index reads the nearest band, never past the table.
    const std::size_t i = std::size_t(std::clamp(k, 1, capacity));
    return rgb(roundedChannel(BandRed[i]), roundedChannel(BandGreen[i]),
               roundedChannel(BandBlue[i]));
}

template<std::size_t Size> void buildBandTable(BoxValues &box, BandTable<Size> &table, int n)
{
    n = std::clamp(n, 1, BandTable<Size>::capacity);
    forEachBandValue(box, n, [&table](int k, double red, double green, double blue) {
        table.BandRed[std::size_t(k)] = red;
        table.BandGreen[std::size_t(k)] = green;
        table.BandBlue[std::size_t(k)] = blue;
    });
}

template struct BandTable<301>;
template struct BandTable<1501>;
template void buildBandTable(BoxValues &, BandTable<301> &, int);
template void buildBandTable(BoxValues &, BandTable<1501> &, int);

} // namespace tintwave
