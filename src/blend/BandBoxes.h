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

// Appends the bands of one of four cases, tested in this order: mirrored vertical, mirrored
// horizontal, vertical (linear), anything else (linear horizontal). Rows and columns start one
// band in from the top or left edge; the mirrored cases paint the fold twice, the second time in
// band colour M (C).
template<std::size_t Size>
void appendBandBoxes(BoxList &boxes, const BandArea &a, const BandTable<Size> &table,
                     int orientation, int effect)
{
    const auto row = [&](int k, int band) {
        const double top = a.T + k * a.h;
        boxes.push_back({a.L, top, a.R, top + a.h, table.colour(band)});
    };
    const auto column = [&](int k, int band) {
        const double left = a.L + k * a.w;
        boxes.push_back({left, a.T, left + a.w, a.B, table.colour(band)});
    };

    // Loop counters are 64-bit so that a count of INT_MAX cannot overflow them.
    if (effect == 1 && orientation == -1) {
        for (long long k = 1; k <= a.HM; ++k)
            row(int(k), int(2 * k));
        for (long long k = a.HM; k <= a.M - 2LL; ++k)
            row(int(k), int(a.M - 2 * (k - a.HM)));
    } else if (effect == 1 && orientation == 1) {
        for (long long k = 1; k <= a.HC; ++k)
            column(int(k), int(2 * k));
        for (long long k = a.HC; k <= a.C - 2LL; ++k)
            column(int(k), int(a.C - 2 * (k - a.HC)));
    } else if (orientation == -1) {
        for (long long k = 1; k <= a.M; ++k)
            row(int(k), int(k));
    } else {
        for (long long k = 1; k <= a.C; ++k)
            column(int(k), int(k));
    }
}

} // namespace tintwave::detail
