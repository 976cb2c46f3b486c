// Shared by the preview and the form routine: the rows or columns of one blend, in painting order.
#pragma once

#include "BandTable.h"
#include "FilledBox.h"

namespace tintwave::detail {

// The area a blend's bands cover, the size of a column and a row band, and the band counts with
// their halves (the routine's words: the area (L, T)-(R, B), band sizes w and h, counts C and M,
// halves HC and HM).
struct BandArea
{
    double left = 0; // L
    double top = 0; // T
    double right = 0; // R
    double bottom = 0; // B
    double columnWidth = 0; // w, of a band of a horizontal blend
    double rowHeight = 0; // h, of a band of a vertical blend
    int columns = 0; // C
    int rows = 0; // M
    int halfColumns = 0; // HC
    int halfRows = 0; // HM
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
    const long long M = a.rows;
    const long long C = a.columns;
    if (effect == 1 && orientation == -1) {
        visitPass(1LL, (long long)a.halfRows, 2LL, 2LL, a.top, a.rowHeight);
        visitPass((long long)a.halfRows, M - 2, M, -2LL, a.top, a.rowHeight);
    } else if (effect == 1 && orientation == 1) {
        visitPass(1LL, (long long)a.halfColumns, 2LL, 2LL, a.left, a.columnWidth);
        visitPass((long long)a.halfColumns, C - 2, C, -2LL, a.left, a.columnWidth);
    } else if (orientation == -1) {
        visitPass(1LL, M, 1LL, 1LL, a.top, a.rowHeight);
    } else {
        visitPass(1LL, C, 1LL, 1LL, a.left, a.columnWidth);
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
            boxes.push_back({a.left, from, a.right, to, table.colour(band)});
        else
            boxes.push_back({from, a.top, to, a.bottom, table.colour(band)});
    });
}

} // namespace tintwave::detail
