// The few pixel operations every painter here is built from: where a coordinate lands among
// device pixels, and filling or copying runs of 32-bit pixels at the speed of memset.
#pragma once

#include <QImage>
#include <QRgb>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#if defined(__SSE2__)
#    include <emmintrin.h>
#endif

#include "Colour.h"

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
#if defined(__SSE2__)
    // Without branches (the painters map a band edge or two per band): maxsd gives its second
    // operand, 0, for NaN; below 1 truncates to 0, and the clipped value is whole or positive, so
    // truncation is floor.
    const __m128d kept
        = _mm_min_sd(_mm_max_sd(_mm_set_sd(shifted), _mm_setzero_pd()), _mm_set_sd(double(limit)));
    return _mm_cvttsd_si32(kept);
#else
    if (!(shifted >= 1))
        return 0;
    if (shifted >= double(limit))
        return limit;
    return int(shifted); // positive: truncation is floor
#endif
}

#if defined(__SSE2__)
// deviceEdge of two coordinates at once: the two boundaries in the low two lanes.
inline __m128i deviceEdges(__m128d v, int limit)
{
    const __m128d shifted = _mm_add_pd(v, _mm_set1_pd(0.5 + EdgeTolerance));
    const __m128d kept
        = _mm_min_pd(_mm_max_pd(shifted, _mm_setzero_pd()), _mm_set1_pd(double(limit)));
    return _mm_cvttpd_epi32(kept);
}
#endif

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

// Sets `count` pixels to `pixel`. A long run (a block of whole rows) stores the pixel repeated to
// 64 bits with the string instruction where there is one, which runs at memset speed; shorter
// runs go to the C library's wmemset, whose vector loop starts faster; a colour whose four bytes
// are equal goes to memset itself.
inline void fill(QRgb *span, std::size_t count, QRgb pixel)
{
    if (count < 16) {
        for (std::size_t i = 0; i < count; ++i)
            span[i] = pixel;
        return;
    }
    if ((pixel & 0xff) * 0x01010101u == pixel) {
        std::memset(span, int(pixel & 0xff), count * sizeof(QRgb));
        return;
    }
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    if (count >= 16384) {
        if (reinterpret_cast<std::uintptr_t>(span) & 7) {
            *span++ = pixel;
            --count;
        }
        const std::uint64_t pattern = (std::uint64_t(pixel) << 32) | pixel;
        std::size_t words = count / 2;
        void *destination = span;
        asm volatile("rep stosq" : "+D"(destination), "+c"(words) : "a"(pattern) : "memory");
        if (count & 1)
            span[count - 1] = pixel;
        return;
    }
#endif
    if constexpr (sizeof(wchar_t) == sizeof(QRgb)) {
        wchar_t w;
        std::memcpy(&w, &pixel, sizeof w);
        std::wmemset(reinterpret_cast<wchar_t *>(span), w, count);
    } else {
        std::fill(span, span + count, pixel);
    }
}

// Copies `count` pixels. The same prepared line is copied into every row of an image; the C
// library's memcpy does a long copy with the string instruction, which on some processors runs
// three times slower for some placements of the source against the rows (measured on these
// machines' processors: 0.6 ms instead of 0.2 for a 1920 x 1080 image), so long rows go
// through a plain vector loop, which runs at the same speed wherever the line lies.
inline void copy(QRgb *to, const QRgb *from, std::size_t count)
{
#if defined(__SSE2__)
    if (count >= 64) {
        std::size_t i = 0;
        for (; i + 16 <= count; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i + 4));
            const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i + 8));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + i + 12));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i), a);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i + 4), b);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i + 8), c);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + i + 12), d);
        }
        std::memcpy(to + i, from + i, (count - i) * sizeof(QRgb));
        return;
    }
#endif
    std::memcpy(to, from, count * sizeof(QRgb));
}

inline QRgb *line(uchar *bits, qsizetype bytesPerLine, int y)
{
    return reinterpret_cast<QRgb *>(bits + qsizetype(y) * bytesPerLine);
}

// Fills pixels x0 <= x < x1 of lines y0 <= y < y1 of an image of `width` pixels a line. Lines
// that lie back to back in memory (the full width of an image without padding) are one fill.
inline void fillBlock(uchar *bits, qsizetype bytesPerLine, int width, int x0, int x1, int y0,
                      int y1, QRgb pixel)
{
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::size_t count = std::size_t(x1 - x0);
    if (x0 == 0 && x1 == width && bytesPerLine == qsizetype(count * sizeof(QRgb))) {
        fill(line(bits, bytesPerLine, y0), count * std::size_t(y1 - y0), pixel);
        return;
    }
    for (int y = y0; y < y1; ++y)
        fill(line(bits, bytesPerLine, y) + x0, count, pixel);
}

} // namespace tintwave::pixels
