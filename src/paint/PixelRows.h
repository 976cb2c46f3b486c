// The few pixel operations every painter here is built from: where a coordinate lands among
// device pixels, and filling or copying runs of 32-bit pixels (through the store layer,
// PixelStores.h).
#pragma once

#include <QImage>
#include <QRgb>

#include <cmath>
#include <cstddef>

#include "Colour.h"
#include "PixelStores.h"

#if defined(__FAST_MATH__)
#    error "The painters round half to even with floating-point arithmetic that -ffast-math breaks"
#endif

namespace tintwave::pixels {

// A coordinate this close under a pixel's half is counted as the half itself: a band edge that is
// computed twice (one band's far edge as start + k*size + size, the next band's near edge as
// start + (k+1)*size) can come out a few units in the last place apart, on both sides of an exact
// half. Counting both as the half keeps neighbouring bands touching in pixels too.
inline constexpr double EdgeTolerance = 1e-9;

// The pixel boundary for a coordinate in device pixels: a box from a to b covers the pixels
// edge(a) <= x < edge(b), which are the pixels whose centre x + 0.5 lies in (a, b]; a centre
// exactly on b is covered, one exactly on a is not. NaN counts as 0; the result is clipped to
// 0..limit (limit, a size, is at least 0).
inline int deviceEdge(double v, int limit)
{
    const double shifted = v + (0.5 + EdgeTolerance);
    if (!(shifted >= 1))
        return 0;
    if (shifted >= double(limit))
        return limit;
    return int(shifted); // positive: truncation is floor
}

// The same boundary unclipped, for a frame whose strips are measured from its outer edges.
inline long long deviceEdgeUnclipped(double v)
{
    if (std::isnan(v))
        return 0;
    const double shifted = std::floor(v + (0.5 + EdgeTolerance));
    if (shifted >= 1e15)
        return 1000000000000000LL;
    if (shifted <= -1e15)
        return -1000000000000000LL;
    return (long long)shifted;
}

// An opaque pixel of a colour value, the same in Format_RGB32, Format_ARGB32 and
// Format_ARGB32_Premultiplied.
constexpr QRgb opaque(ColourValue colour)
{
    return 0xff000000u | (QRgb(redOf(colour)) << 16) | (QRgb(greenOf(colour)) << 8)
        | QRgb(blueOf(colour));
}

inline bool isDirectFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

// Copies `count` pixels, a short run or a long one, with ordinary stores.
inline void copy(QRgb *to, const QRgb *from, std::size_t count)
{
    copySpan(to, from, count);
}

inline QRgb *line(uchar *bits, qsizetype bytesPerLine, int y)
{
    return reinterpret_cast<QRgb *>(bits + qsizetype(y) * bytesPerLine);
}

// Fills pixels x0 <= x < x1 of lines y0 <= y < y1 of an image of `width` pixels a line, for the
// small painters' boxes: the portable fill, row by row. Lines that lie back to back in memory
// (the full width of an image without padding) are one fill.
inline void fillBlock(uchar *bits, qsizetype bytesPerLine, int width, int x0, int x1, int y0,
                      int y1, QRgb pixel)
{
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::size_t count = std::size_t(x1 - x0);
    if (x0 == 0 && x1 == width && bytesPerLine == qsizetype(count * sizeof(QRgb))) {
        fillPortable(line(bits, bytesPerLine, y0), count * std::size_t(y1 - y0), pixel);
        return;
    }
    for (int y = y0; y < y1; ++y)
        fillPortable(line(bits, bytesPerLine, y) + x0, count, pixel);
}

} // namespace tintwave::pixels
