#include "PixelStores.h"

#include "Rounding.h"

#include <bit>
#include <cassert>
#include <initializer_list>

#if defined(TINTWAVE_VECTOR_STORES)
#    include <emmintrin.h>
#    if defined(__GNUC__) || defined(__clang__)
#        include <immintrin.h>
#        define TINTWAVE_WIDE_COPIES 1
#    endif
#endif

namespace tintwave::pixels {

namespace {

std::uintptr_t address(const void *p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

Pixel *line(unsigned char *bits, std::ptrdiff_t bytesPerLine, int y)
{
    return reinterpret_cast<Pixel *>(bits + std::ptrdiff_t(y) * bytesPerLine);
}

// --- The portable path ------------------------------------------------------------------------

void copyPortable(Pixel *to, const Pixel *from, std::size_t n)
{
    std::memcpy(to, from, n * sizeof(Pixel));
}

std::size_t findPortable(const Pixel *pixels, std::size_t p, std::size_t n, bool zero)
{
    while (p < n && (pixels[p] == 0) != zero)
        ++p;
    return p;
}

Pixel opaquePixel(int red, int green, int blue)
{
    return 0xff000000u | (Pixel(red) << 16) | (Pixel(green) << 8) | Pixel(blue);
}

void rampPortable(Pixel *out, std::size_t n, const double (&start)[3], const double (&step)[3])
{
    double red = start[0];
    double green = start[1];
    double blue = start[2];
    for (std::size_t k = 0; k < n; ++k) {
        out[k] = opaquePixel(roundedChannel(red), roundedChannel(green), roundedChannel(blue));
        red += step[0];
        green += step[1];
        blue += step[2];
    }
}

void channelsPortable(Pixel *out, const double *red, const double *green, const double *blue,
                      std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        out[i] = opaquePixel(roundedChannel(red[i]), roundedChannel(green[i]),
                             roundedChannel(blue[i]));
}

#if defined(TINTWAVE_VECTOR_STORES)

// --- The vector path: 16-byte vectors, four pixels each -----------------------------------------
//
// Each routine writes a run of any length and placement: a few unaligned stores at either end,
// overlapping the aligned middle where that saves a loop (a pixel stored twice gets the same
// value twice), and aligned stores between.

template<typename T> T *alignedUp(T *p, std::uintptr_t alignment)
{
    return reinterpret_cast<T *>((address(p) + alignment - 1) & ~(alignment - 1));
}

template<typename T> T *alignedDown(T *p, std::uintptr_t alignment)
{
    return reinterpret_cast<T *>(address(p) & ~(alignment - 1));
}

__m128i loadu4(const Pixel *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

void storeu4(Pixel *p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
}

void store4(Pixel *p, __m128i v)
{
    _mm_store_si128(reinterpret_cast<__m128i *>(p), v);
}

void stream4(Pixel *p, __m128i v)
{
    _mm_stream_si128(reinterpret_cast<__m128i *>(p), v);
}

// Ordinary fills ask for the lines 4 KiB ahead: the processor's own prefetcher stops at each
// 4 KiB page, and asking across it ran 5 to 10 % faster.
void prefetchAhead(const Pixel *p)
{
    _mm_prefetch(reinterpret_cast<const char *>(p) + 4096, _MM_HINT_T0);
}

// Fewer than 16 pixels.
void fillShort(Pixel *p, std::size_t n, Pixel pixel)
{
    if (n >= 4) {
        const __m128i v = _mm_set1_epi32(int(pixel));
        for (std::size_t i = 0; i + 4 <= n; i += 4)
            storeu4(p + i, v);
        storeu4(p + n - 4, v);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        p[i] = pixel;
}

void copyShort(Pixel *to, const Pixel *from, std::size_t n)
{
    if (n >= 4) {
        for (std::size_t i = 0; i + 4 <= n; i += 4)
            storeu4(to + i, loadu4(from + i));
        storeu4(to + n - 4, loadu4(from + n - 4));
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        to[i] = from[i];
}

void fillVector(Pixel *p, std::size_t n, Pixel pixel)
{
    if (n < 16) {
        fillShort(p, n, pixel);
        return;
    }
    const __m128i v = _mm_set1_epi32(int(pixel));
    Pixel *const end = p + n;
    storeu4(p, v);
    Pixel *q = alignedUp(p + 1, 16); // at most 4 pixels on: the first store covered them
    for (; q + 16 <= end; q += 16) {
        prefetchAhead(q);
        store4(q, v);
        store4(q + 4, v);
        store4(q + 8, v);
        store4(q + 12, v);
    }
    for (; q + 4 <= end; q += 4)
        store4(q, v);
    storeu4(end - 4, v);
}

// A long copy does not go to memcpy: the C library's memcpy ran 0.9 to 1.8 times as long as
// this loop for rows of 1920 pixels, depending on where the line lies against the rows (the
// same within a run, different from one run of the benchmark to the next); this loop runs at the
// same speed wherever the line lies.
void copyVector(Pixel *to, const Pixel *from, std::size_t n)
{
    if (n < 16) {
        copyShort(to, from, n);
        return;
    }
    storeu4(to, loadu4(from));
    std::size_t i = std::size_t(alignedUp(to + 1, 16) - to);
    for (; i + 16 <= n; i += 16) {
        const __m128i a = loadu4(from + i);
        const __m128i b = loadu4(from + i + 4);
        const __m128i c = loadu4(from + i + 8);
        const __m128i d = loadu4(from + i + 12);
        store4(to + i, a);
        store4(to + i + 4, b);
        store4(to + i + 8, c);
        store4(to + i + 12, d);
    }
    for (; i + 4 <= n; i += 4)
        store4(to + i, loadu4(from + i));
    storeu4(to + n - 4, loadu4(from + n - 4));
}

// Streaming: whole 64-byte cache lines streamed, the partial lines at the ends stored as usual,
// so that no line is written both ways.
void streamFill(Pixel *p, std::size_t n, Pixel pixel)
{
    if (n < 32) {
        fillVector(p, n, pixel);
        return;
    }
    const __m128i v = _mm_set1_epi32(int(pixel));
    Pixel *const end = p + n;
    Pixel *q = alignedUp(p, 64);
    Pixel *const last = alignedDown(end, 64);
    fillShort(p, std::size_t(q - p), pixel);
    for (; q < last; q += 16) {
        stream4(q, v);
        stream4(q + 4, v);
        stream4(q + 8, v);
        stream4(q + 12, v);
    }
    fillShort(last, std::size_t(end - last), pixel);
}

void streamCopy(Pixel *to, const Pixel *from, std::size_t n)
{
    if (n < 32) {
        copyVector(to, from, n);
        return;
    }
    Pixel *const end = to + n;
    Pixel *const first = alignedUp(to, 64);
    Pixel *const last = alignedDown(end, 64);
    copyShort(to, from, std::size_t(first - to));
    for (std::size_t i = std::size_t(first - to); i < std::size_t(last - to); i += 16) {
        const __m128i a = loadu4(from + i);
        const __m128i b = loadu4(from + i + 4);
        const __m128i c = loadu4(from + i + 8);
        const __m128i d = loadu4(from + i + 12);
        stream4(to + i, a);
        stream4(to + i + 4, b);
        stream4(to + i + 8, c);
        stream4(to + i + 12, d);
    }
    copyShort(last, from + (last - to), std::size_t(end - last));
}

// The same line into four rows in lockstep, one load for all four: on the processor of
// PixelStores.h, 1.1 to 1.2 times faster than copying row by row, at 1920 x 1080 and at
// 3840 x 2160. The rows lie at the same place within 16 bytes. (The row pointers are parameters,
// kept in registers: read from an array, they were loaded again after every store.)
void copyFour(Pixel *r0, Pixel *r1, Pixel *r2, Pixel *r3, const Pixel *from, std::size_t n)
{
    if (n < 16) {
        for (Pixel *row : {r0, r1, r2, r3})
            copyShort(row, from, n);
        return;
    }
    const __m128i head = loadu4(from);
    storeu4(r0, head);
    storeu4(r1, head);
    storeu4(r2, head);
    storeu4(r3, head);
    std::size_t i = std::size_t(alignedUp(r0 + 1, 16) - r0);
    for (; i + 8 <= n; i += 8) {
        const __m128i a = loadu4(from + i);
        const __m128i b = loadu4(from + i + 4);
        store4(r0 + i, a);
        store4(r0 + i + 4, b);
        store4(r1 + i, a);
        store4(r1 + i + 4, b);
        store4(r2 + i, a);
        store4(r2 + i + 4, b);
        store4(r3 + i, a);
        store4(r3 + i + 4, b);
    }
    for (; i + 4 <= n; i += 4) {
        const __m128i a = loadu4(from + i);
        store4(r0 + i, a);
        store4(r1 + i, a);
        store4(r2 + i, a);
        store4(r3 + i, a);
    }
    const __m128i tail = loadu4(from + n - 4);
    storeu4(r0 + n - 4, tail);
    storeu4(r1 + n - 4, tail);
    storeu4(r2 + n - 4, tail);
    storeu4(r3 + n - 4, tail);
}

#    if defined(TINTWAVE_WIDE_COPIES)
// copyFour with 32-byte vectors, for processors with AVX2: the one routine kept in two widths.
// For a horizontal blend at 1920 x 1080 (the image stays in the caches) the 16-byte copyFour ran
// 1.06 to 1.27 times as long, measured side by side in three rounds; at 3840 x 2160 and for
// fills the widths ran within a few percent. The rows lie at the same place within 32 bytes.
// Every 32-byte vector stays inside this function: GCC for 64-bit Windows does not align the
// stack for one passed or returned by value.
__attribute__((target("avx2"))) void copyFourWide(Pixel *r0, Pixel *r1, Pixel *r2, Pixel *r3,
                                                  const Pixel *from, std::size_t n)
{
    if (n < 16) {
        copyFour(r0, r1, r2, r3, from, n);
        return;
    }
    const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from));
    for (Pixel *row : {r0, r1, r2, r3})
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(row), head);
    std::size_t i = std::size_t(alignedUp(r0 + 1, 32) - r0);
    for (; i + 16 <= n; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + i + 8));
        _mm256_store_si256(reinterpret_cast<__m256i *>(r0 + i), a);
        _mm256_store_si256(reinterpret_cast<__m256i *>(r0 + i + 8), b);
        _mm256_store_si256(reinterpret_cast<__m256i *>(r1 + i), a);
        _mm256_store_si256(reinterpret_cast<__m256i *>(r1 + i + 8), b);
        _mm256_store_si256(reinterpret_cast<__m256i *>(r2 + i), a);
        _mm256_store_si256(reinterpret_cast<__m256i *>(r2 + i + 8), b);
        _mm256_store_si256(reinterpret_cast<__m256i *>(r3 + i), a);
        _mm256_store_si256(reinterpret_cast<__m256i *>(r3 + i + 8), b);
    }
    for (; i + 8 <= n; i += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + i));
        for (Pixel *row : {r0, r1, r2, r3})
            _mm256_store_si256(reinterpret_cast<__m256i *>(row + i), a);
    }
    const __m256i tail = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(from + n - 8));
    for (Pixel *row : {r0, r1, r2, r3})
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(row + n - 8), tail);
}
#    endif

// Four pixels at a time: a bit a pixel, set where the pixel is 0, flipped when looking for one
// that is not.
std::size_t findVector(const Pixel *pixels, std::size_t p, std::size_t n, bool zero)
{
    const int flip = zero ? 0 : 0xf;
    for (; p + 4 <= n; p += 4) {
        const __m128i isZero = _mm_cmpeq_epi32(loadu4(pixels + p), _mm_setzero_si128());
        const int mask = _mm_movemask_ps(_mm_castsi128_ps(isZero)) ^ flip;
        if (mask != 0)
            return p + std::size_t(std::countr_zero(unsigned(mask)));
    }
    return findPortable(pixels, p, n, zero);
}

// Red and green side by side in one register, blue in another: each lane's additions are those
// of the portable loop. Each value is kept within 0..255 first (maxpd gives its second operand,
// 0, for NaN), then converted: the conversion rounds in the current mode, which the program
// never leaves (to nearest, halves to even), as roundHalfEven does.
void rampVector(Pixel *out, std::size_t n, const double (&start)[3], const double (&step)[3])
{
    const __m128d zero = _mm_setzero_pd();
    const __m128d top = _mm_set1_pd(255.0);
    const __m128d stepRedGreen = _mm_set_pd(step[1], step[0]);
    const __m128d stepBlue = _mm_set_sd(step[2]);
    __m128d redGreen = _mm_set_pd(start[1], start[0]);
    __m128d blue = _mm_set_sd(start[2]);
    for (std::size_t k = 0; k < n; ++k) {
        const __m128i rg = _mm_cvtpd_epi32(_mm_min_pd(_mm_max_pd(redGreen, zero), top));
        const int b = _mm_cvtsd_si32(_mm_min_sd(_mm_max_sd(blue, zero), top));
        out[k] = opaquePixel(_mm_cvtsi128_si32(rg), _mm_cvtsi128_si32(_mm_srli_si128(rg, 4)), b);
        redGreen = _mm_add_pd(redGreen, stepRedGreen);
        blue = _mm_add_sd(blue, stepBlue);
    }
}

// Two pixels at a time: the channels of both kept within 0..255 and converted as in rampVector,
// then shifted into place in 32-bit lanes.
void channelsVector(Pixel *out, const double *red, const double *green, const double *blue,
                    std::size_t n)
{
    const __m128d zero = _mm_setzero_pd();
    const __m128d top = _mm_set1_pd(255.0);
    const auto channels = [&](const double *p) {
        return _mm_cvtpd_epi32(_mm_min_pd(_mm_max_pd(_mm_loadu_pd(p), zero), top));
    };
    const __m128i alpha = _mm_set1_epi32(int(0xff000000u));
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const __m128i r = _mm_slli_epi32(channels(red + i), 16);
        const __m128i g = _mm_slli_epi32(channels(green + i), 8);
        const __m128i b = channels(blue + i);
        const __m128i two = _mm_or_si128(_mm_or_si128(r, g), _mm_or_si128(b, alpha));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), two);
    }
    channelsPortable(out + i, red + i, green + i, blue + i, n - i);
}

// The 32-byte copies where they are built, else the 16-byte ones (never called then:
// wideCopiesRunHere says no).
void copyFourWidePath(Pixel *r0, Pixel *r1, Pixel *r2, Pixel *r3, const Pixel *from, std::size_t n)
{
#    if defined(TINTWAVE_WIDE_COPIES)
    copyFourWide(r0, r1, r2, r3, from, n);
#    else
    copyFour(r0, r1, r2, r3, from, n);
#    endif
}

#endif // TINTWAVE_VECTOR_STORES

} // namespace

bool wideCopiesRunHere()
{
#if defined(TINTWAVE_WIDE_COPIES)
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
#else
    return false;
#endif
}

void fillSpan(Pixel *span, std::size_t count, Pixel pixel, StoreMethod method)
{
    assert(address(span) % sizeof(Pixel) == 0);
#if defined(TINTWAVE_VECTOR_STORES)
    if (method.vector) {
        (method.streaming ? streamFill : fillVector)(span, count, pixel);
        return;
    }
#endif
    (void)method;
    fillPortable(span, count, pixel);
}

void copySpan(Pixel *to, const Pixel *from, std::size_t count, StoreMethod method)
{
    assert(address(to) % sizeof(Pixel) == 0);
#if defined(TINTWAVE_VECTOR_STORES)
    if (method.vector) {
        (method.streaming ? streamCopy : copyVector)(to, from, count);
        return;
    }
#endif
    (void)method;
    copyPortable(to, from, count);
}

void fillRows(unsigned char *bits, std::ptrdiff_t bytesPerLine, int width, int x0, int x1, int y0,
              int y1, Pixel pixel, StoreMethod method)
{
    const RowBlock block {y0, y1, pixel};
    fillRowBlocks(bits, bytesPerLine, width, x0, x1, &block, 1, method);
}

void fillRowBlocks(unsigned char *bits, std::ptrdiff_t bytesPerLine, int width, int x0, int x1,
                   const RowBlock *blocks, std::size_t blockCount, StoreMethod method)
{
    if (x0 >= x1)
        return;
    const std::size_t count = std::size_t(x1 - x0);
    // Lines that lie back to back in memory: a whole block is one span.
    const bool backToBack
        = x0 == 0 && x1 == width && bytesPerLine == std::ptrdiff_t(count * sizeof(Pixel));
    for (std::size_t i = 0; i < blockCount; ++i) {
        const RowBlock &block = blocks[i];
        if (backToBack) {
            if (block.y0 < block.y1)
                fillSpan(line(bits, bytesPerLine, block.y0),
                         count * std::size_t(block.y1 - block.y0), block.pixel, method);
            continue;
        }
        for (int y = block.y0; y < block.y1; ++y)
            fillSpan(line(bits, bytesPerLine, y) + x0, count, block.pixel, method);
    }
}

void copyRows(unsigned char *bits, std::ptrdiff_t bytesPerLine, int x0, int x1, int y0, int y1,
              const Pixel *from, StoreMethod method)
{
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::size_t count = std::size_t(x1 - x0);
    const auto row = [&](int y) {
        return line(bits, bytesPerLine, y) + x0;
    };
#if defined(TINTWAVE_VECTOR_STORES)
    // Four walks down the rows in lockstep, a quarter of the rows apart; the quarter a multiple
    // of the rows that keep a line's place within the vectors' size (8 lines of whole pixels
    // are a multiple of 32 bytes long), so that the four rows of a step lie alike. The few rows
    // left over at the bottom go one by one.
    if (method.vector && !method.streaming) {
        const bool wide = method.wideCopies && wideCopiesRunHere();
        const auto four = wide ? copyFourWidePath : copyFour;
        const std::ptrdiff_t vectorBytes = wide ? 32 : 16;
        int alike = 1;
        while ((std::ptrdiff_t(alike) * bytesPerLine) % vectorBytes != 0)
            alike *= 2;
        const int quarter = (y1 - y0) / 4 / alike * alike;
        if (quarter > 0) {
            Pixel *r0 = row(y0);
            Pixel *r1 = row(y0 + quarter);
            Pixel *r2 = row(y0 + 2 * quarter);
            Pixel *r3 = row(y0 + 3 * quarter);
            const auto next = [bytesPerLine](Pixel *&r) {
                r = reinterpret_cast<Pixel *>(reinterpret_cast<unsigned char *>(r) + bytesPerLine);
            };
            for (int step = 0; step < quarter; ++step) {
                four(r0, r1, r2, r3, from, count);
                next(r0);
                next(r1);
                next(r2);
                next(r3);
            }
            y0 += 4 * quarter;
        }
    }
#endif
    for (int y = y0; y < y1; ++y)
        copySpan(row(y), from, count, method);
}

void finishStores(StoreMethod method)
{
#if defined(TINTWAVE_VECTOR_STORES)
    if (method.vector && method.streaming)
        _mm_sfence();
#endif
    (void)method;
}

std::size_t firstZero(const Pixel *pixels, std::size_t from, std::size_t n, StoreMethod method)
{
#if defined(TINTWAVE_VECTOR_STORES)
    if (method.vector)
        return findVector(pixels, from, n, true);
#endif
    (void)method;
    return findPortable(pixels, from, n, true);
}

std::size_t firstNonZero(const Pixel *pixels, std::size_t from, std::size_t n, StoreMethod method)
{
#if defined(TINTWAVE_VECTOR_STORES)
    if (method.vector)
        return findVector(pixels, from, n, false);
#endif
    (void)method;
    return findPortable(pixels, from, n, false);
}

void rampPixels(Pixel *out, std::size_t n, const double (&start)[3], const double (&step)[3],
                StoreMethod method)
{
#if defined(TINTWAVE_VECTOR_STORES)
    if (method.vector) {
        rampVector(out, n, start, step);
        return;
    }
#endif
    (void)method;
    rampPortable(out, n, start, step);
}

void channelPixels(Pixel *out, const double *red, const double *green, const double *blue,
                   std::size_t n, StoreMethod method)
{
#if defined(TINTWAVE_VECTOR_STORES)
    if (method.vector) {
        channelsVector(out, red, green, blue, n);
        return;
    }
#endif
    (void)method;
    channelsPortable(out, red, green, blue, n);
}

} // namespace tintwave::pixels
