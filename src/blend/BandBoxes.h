// Shared by the preview and the form routine: the rows or columns of one blend, in painting order.
#pragma once

#include "BandTable.h"
#include "FilledBox.h"

namespace tintwave::detail {

// The area (L, T)-(R, B), band sizes w and h, counts C and M and their halves HC and HM.
struct BandArea
{
    double L = 0;
    double T = 0;
    double R = 0;
    double B = 0;
    double w = 0;
    double h = 0;
    int C = 0;
    int M = 0;
    int HC = 0;
    int HM = 0;
};

// The bands of one of the four cases (below) as passes of evenly spaced bands:
// visitPass(first, last, band, bandStep, origin, size) for bands k = first .. last, in that order,
// band k running from origin + k * size (computed as origin + int(k) * size) to that plus size
// along the blend's direction and carrying band colour band + (k - first) * bandStep. A pass with
// last < first has no bands.
template<typename VisitPass>
void forEachBandPass(const BandArea &a, int orientation, int effect, VisitPass visitPass)
{
    // Counts are 64-bit so that a count of INT_MAX cannot overflow them.
    const long long M = a.M;
    const long long C = a.C;
    if (effect == 1 && orientation == -1) {
        visitPass(1LL, (long long)a.HM, 2LL, 2LL, a.T, a.h);
        visitPass((long long)a.HM, M - 2, M, -2LL, a.T, a.h);
    } else if (effect == 1 && orientation == 1) {
        visitPass(1LL, (long long)a.HC, 2LL, 2LL, a.L, a.w);
        visitPass((long long)a.HC, C - 2, C, -2LL, a.L, a.w);
    } else if (orientation == -1) {
        visitPass(1LL, M, 1LL, 1LL, a.T, a.h);
    } else {
        visitPass(1LL, C, 1LL, 1LL, a.L, a.w);
    }
}

// Visits the bands of one of four cases, tested in this order: mirrored vertical, mirrored
// horizontal, vertical (linear), anything else (linear horizontal), in painting order. Rows and
// columns start one band in from the top or left edge; the mirrored cases paint the fold twice,
// the second time in band colour M (C). `visit(from, to, band)` gets the band's extent along the
// blend's direction (T + k h to T + k h + h for row k, L + k w to L + k w + w for column k) and
// its band colour number; across, every band spans L to R (rows) or T to B (columns).
template<typename Visit>
void forEachBand(const BandArea &a, int orientation, int effect, Visit visit)
{
    forEachBandPass(a, orientation, effect,
                    [&](long long first, long long last, long long band, long long bandStep,
                        double origin, double size) {
                        for (long long k = first; k <= last; ++k, band += bandStep) {
                            const double from = origin + int(k) * size;
                            visit(from, from + size, int(band));
                        }
                    });
}

// Appends the bands of forEachBand as boxes, in painting order: rows when the orientation is -1,
// columns otherwise.
template<std::size_t Size>
void appendBandBoxes(BoxList &boxes, const BandArea &a, const BandTable<Size> &table,
                     int orientation, int effect)
{
    forEachBand(a, orientation, effect, [&](double from, double to, int band) {
        if (orientation == -1)
            boxes.push_back({a.L, from, a.R, to, table.colour(band)});
        else
            boxes.push_back({from, a.T, to, a.B, table.colour(band)});
    });
}

} // namespace tintwave::detail
