#include "BandTable.h"

#include "Rounding.h"

#include <algorithm>

namespace tintwave {

namespace {

int channelOf(double value)
{
    return std::clamp(roundHalfEven(value), 0, 255);
}

double stepOf(const std::array<double, 3> &entries, int n)
{
    return entries[0] != entries[1] ? (entries[1] - entries[0]) / n : 0.0;
}

} // namespace

template<std::size_t Size> ColourValue BandTable<Size>::colour(int k) const
{
    // Callers stay within 1..capacity; a stray index reads the nearest band, never past the table.
    const std::size_t i = std::size_t(std::clamp(k, 1, capacity));
    return rgb(channelOf(BandRed[i]), channelOf(BandGreen[i]), channelOf(BandBlue[i]));
}

template<std::size_t Size> void buildBandTable(BoxValues &box, BandTable<Size> &table, int n)
{
    n = std::clamp(n, 1, BandTable<Size>::capacity);
    box.BoxRed[2] = stepOf(box.BoxRed, n);
    box.BoxGreen[2] = stepOf(box.BoxGreen, n);
    box.BoxBlue[2] = stepOf(box.BoxBlue, n);

    table.BandRed[1] = box.BoxRed[0];
    table.BandGreen[1] = box.BoxGreen[0];
    table.BandBlue[1] = box.BoxBlue[0];
    // Repeated addition, as the bands have always been built; the last band stays one step short
    // of the bottom colour.
    for (std::size_t k = 2; k <= std::size_t(n); ++k) {
        table.BandRed[k] = std::max(table.BandRed[k - 1] + box.BoxRed[2], 0.0);
        table.BandGreen[k] = std::max(table.BandGreen[k - 1] + box.BoxGreen[2], 0.0);
        table.BandBlue[k] = std::max(table.BandBlue[k - 1] + box.BoxBlue[2], 0.0);
    }
}

template struct BandTable<301>;
template struct BandTable<1501>;
template void buildBandTable(BoxValues &, BandTable<301> &, int);
template void buildBandTable(BoxValues &, BandTable<1501> &, int);

} // namespace tintwave
