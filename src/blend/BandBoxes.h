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

// Visits the bands of one of four cases, tested in this order: mirrored vertical, mirrored
// horizontal, vertical (linear), anything else (linear horizontal), in painting order. Rows and
// columns start one band in from the top or left edge; the mirrored cases paint the fold twice,
// the second time in band colour M (C). `visit(from, to, band)` gets the band's extent along the
// blend's direction (T + k h to T + k h + h for row k, L + k w to L + k w + w for column k) and
// its band colour number; across, every band spans L to R (rows) or T to B (columns).
template<typename Visit>
void forEachBand(const BandArea &a, int orientation, int effect, Visit visit)
{
    const auto row = [&](long long k, long long band) {
        const double top = a.T + int(k) * a.h;
        visit(top, top + a.h, int(band));
    };
    const auto column = [&](long long k, long long band) {
        const double left = a.L + int(k) * a.w;
        visit(left, left + a.w, int(band));
    };

    // Loop counters are 64-bit so that a count of INT_MAX cannot overflow them.
    if (effect == 1 && orientation == -1) {
        for (long long k = 1; k <= a.HM; ++k)
            row(k, 2 * k);
        for (long long k = a.HM; k <= a.M - 2LL; ++k)
            row(k, a.M - 2 * (k - a.HM));
    } else if (effect == 1 && orientation == 1) {
        for (long long k = 1; k <= a.HC; ++k)
            column(k, 2 * k);
        for (long long k = a.HC; k <= a.C - 2LL; ++k)
            column(k, a.C - 2 * (k - a.HC));
    } else if (orientation == -1) {
        for (long long k = 1; k <= a.M; ++k)
            row(k, k);
    } else {
        for (long long k = 1; k <= a.C; ++k)
            column(k, k);
    }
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
