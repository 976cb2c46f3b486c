#include "PixelStores.h"

#include "PixelRows.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#    include <immintrin.h>
#    define TINTWAVE_VECTOR_STORES 1
#endif

namespace tintwave::pixels {

namespace {

std::uintptr_t address(const void *p)
{
    return reinterpret_cast<std::uintptr_t>(p);
}

#if defined(TINTWAVE_VECTOR_STORES)

// Each routine below writes a run of any length and placement (the pixels 4-byte aligned, as in
// every QImage): a few short stores at either end, overlapping the aligned middle where that
// saves a loop (a pixel stored twice gets the same value twice), and aligned stores between.

// Ordinary fills ask for the lines 4 KiB ahead: the processor's own prefetcher stops at each
// 4 KiB page, and on these machines asking across it ran 5 to 10 % faster.
constexpr std::uintptr_t FillAhead = 4096;

template<typename T> T *alignedUp(T *p, std::uintptr_t alignment)
{
    return reinterpret_cast<T *>((address(p) + alignment - 1) & ~(alignment - 1));
}

template<typename T> T *alignedDown(T *p, std::uintptr_t alignment)
{
    return reinterpret_cast<T *>(address(p) & ~(alignment - 1));
}

void prefetchAhead(const QRgb *p)
{
    _mm_prefetch(reinterpret_cast<const char *>(address(p) + FillAhead), _MM_HINT_T0);
}

// --- 16-byte vectors -----------------------------------------------------------------------

__m128i loadu4(const QRgb *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

void storeu4(QRgb *p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
}

void store4(QRgb *p, __m128i v)
{
    _mm_store_si128(reinterpret_cast<__m128i *>(p), v);
}

// Fewer than 16 pixels.
void fillShortSse2(QRgb *p, std::size_t n, QRgb pixel)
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

void copyShortSse2(QRgb *to, const QRgb *from, std::size_t n)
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

void fillSse2(QRgb *p, std::size_t n, QRgb pixel)
{
    if (n < 16) {
        fillShortSse2(p, n, pixel);
        return;
    }
    const __m128i v = _mm_set1_epi32(int(pixel));
    QRgb *const end = p + n;
    storeu4(p, v);
    QRgb *q = alignedUp(p + 1, 16); // at most 4 pixels on: the first store covered them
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

void copySse2(QRgb *to, const QRgb *from, std::size_t n)
{
    if (n < 16) {
        copyShortSse2(to, from, n);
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

// Streaming: whole 64-byte lines streamed, the partial lines at the ends stored as usual, so
// that no line is written both ways.
void streamFillSse2(QRgb *p, std::size_t n, QRgb pixel)
{
    if (n < 32) {
        fillSse2(p, n, pixel);
        return;
    }
    const __m128i v = _mm_set1_epi32(int(pixel));
    QRgb *const end = p + n;
    QRgb *q = alignedUp(p, 64);
    QRgb *const last = alignedDown(end, 64);
    fillShortSse2(p, std::size_t(q - p), pixel);
    for (; q < last; q += 16) {
        _mm_stream_si128(reinterpret_cast<__m128i *>(q), v);
        _mm_stream_si128(reinterpret_cast<__m128i *>(q + 4), v);
        _mm_stream_si128(reinterpret_cast<__m128i *>(q + 8), v);
        _mm_stream_si128(reinterpret_cast<__m128i *>(q + 12), v);
    }
    fillShortSse2(last, std::size_t(end - last), pixel);
}

void streamCopySse2(QRgb *to, const QRgb *from, std::size_t n)
{
    if (n < 32) {
        copySse2(to, from, n);
        return;
    }
    QRgb *const end = to + n;
    QRgb *const first = alignedUp(to, 64);
    QRgb *const last = alignedDown(end, 64);
    copyShortSse2(to, from, std::size_t(first - to));
    for (std::size_t i = std::size_t(first - to); i < std::size_t(last - to); i += 16) {
        const __m128i a = loadu4(from + i);
        const __m128i b = loadu4(from + i + 4);
        const __m128i c = loadu4(from + i + 8);
        const __m128i d = loadu4(from + i + 12);
        _mm_stream_si128(reinterpret_cast<__m128i *>(to + i), a);
        _mm_stream_si128(reinterpret_cast<__m128i *>(to + i + 4), b);
        _mm_stream_si128(reinterpret_cast<__m128i *>(to + i + 8), c);
        _mm_stream_si128(reinterpret_cast<__m128i *>(to + i + 12), d);
    }
    copyShortSse2(last, from + (last - to), std::size_t(end - last));
}

// As fillPairAvx2 and copyFourAvx2 with 16-byte vectors.
void fillPairSse2(QRgb *a, QRgb pixelA, QRgb *b, QRgb pixelB, std::size_t n)
{
    if (n < 32) {
        fillSse2(a, n, pixelA);
        fillSse2(b, n, pixelB);
        return;
    }
    const __m128i va = _mm_set1_epi32(int(pixelA));
    const __m128i vb = _mm_set1_epi32(int(pixelB));
    QRgb *const endA = a + n;
    QRgb *const endB = b + n;
    for (int k = 0; k < 16; k += 4) {
        storeu4(a + k, va);
        storeu4(b + k, vb);
    }
    QRgb *qa = alignedUp(a + 1, 64);
    QRgb *qb = alignedUp(b + 1, 64);
    const std::size_t steps = std::size_t(std::min(endA - qa, endB - qb)) / 16;
    for (std::size_t s = 0; s < steps; ++s, qa += 16, qb += 16) {
        for (int k = 0; k < 16; k += 4)
            store4(qa + k, va);
        for (int k = 0; k < 16; k += 4)
            store4(qb + k, vb);
    }
    for (; qa + 4 <= endA; qa += 4)
        store4(qa, va);
    storeu4(endA - 4, va);
    for (; qb + 4 <= endB; qb += 4)
        store4(qb, vb);
    storeu4(endB - 4, vb);
}

void copyFourSse2(QRgb *r0, QRgb *r1, QRgb *r2, QRgb *r3, const QRgb *from, std::size_t n)
{
    if (n < 16) {
        for (QRgb *row : {r0, r1, r2, r3})
            copyShortSse2(row, from, n);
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

// --- 32-byte vectors -----------------------------------------------------------------------

#    define TINTWAVE_AVX2 __attribute__((target("avx2")))

TINTWAVE_AVX2 __m256i loadu8(const QRgb *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

TINTWAVE_AVX2 void storeu8(QRgb *p, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i *>(p), v);
}

TINTWAVE_AVX2 void store8(QRgb *p, __m256i v)
{
    _mm256_store_si256(reinterpret_cast<__m256i *>(p), v);
}

TINTWAVE_AVX2 void stream8(QRgb *p, __m256i v)
{
    _mm256_stream_si256(reinterpret_cast<__m256i *>(p), v);
}

// Fewer than 16 pixels.
TINTWAVE_AVX2 void fillShortAvx2(QRgb *p, std::size_t n, QRgb pixel)
{
    if (n >= 8) {
        const __m256i v = _mm256_set1_epi32(int(pixel));
        storeu8(p, v);
        storeu8(p + n - 8, v);
        return;
    }
    fillShortSse2(p, n, pixel);
}

TINTWAVE_AVX2 void copyShortAvx2(QRgb *to, const QRgb *from, std::size_t n)
{
    if (n >= 8) {
        const __m256i a = loadu8(from);
        const __m256i b = loadu8(from + n - 8);
        storeu8(to, a);
        storeu8(to + n - 8, b);
        return;
    }
    copyShortSse2(to, from, n);
}

TINTWAVE_AVX2 void fillAvx2(QRgb *p, std::size_t n, QRgb pixel)
{
    if (n < 16) {
        fillShortAvx2(p, n, pixel);
        return;
    }
    const __m256i v = _mm256_set1_epi32(int(pixel));
    QRgb *const end = p + n;
    storeu8(p, v);
    QRgb *q = alignedUp(p + 1, 32); // at most 8 pixels on: the first store covered them
    for (; q + 32 <= end; q += 32) {
        prefetchAhead(q);
        prefetchAhead(q + 16);
        store8(q, v);
        store8(q + 8, v);
        store8(q + 16, v);
        store8(q + 24, v);
    }
    for (; q + 8 <= end; q += 8)
        store8(q, v);
    storeu8(end - 8, v);
}

TINTWAVE_AVX2 void copyAvx2(QRgb *to, const QRgb *from, std::size_t n)
{
    if (n < 16) {
        copyShortAvx2(to, from, n);
        return;
    }
    storeu8(to, loadu8(from));
    std::size_t i = std::size_t(alignedUp(to + 1, 32) - to);
    for (; i + 32 <= n; i += 32) {
        const __m256i a = loadu8(from + i);
        const __m256i b = loadu8(from + i + 8);
        const __m256i c = loadu8(from + i + 16);
        const __m256i d = loadu8(from + i + 24);
        store8(to + i, a);
        store8(to + i + 8, b);
        store8(to + i + 16, c);
        store8(to + i + 24, d);
    }
    for (; i + 8 <= n; i += 8)
        store8(to + i, loadu8(from + i));
    storeu8(to + n - 8, loadu8(from + n - 8));
}

TINTWAVE_AVX2 void streamFillAvx2(QRgb *p, std::size_t n, QRgb pixel)
{
    if (n < 32) {
        fillAvx2(p, n, pixel);
        return;
    }
    const __m256i v = _mm256_set1_epi32(int(pixel));
    QRgb *const end = p + n;
    QRgb *q = alignedUp(p, 64);
    QRgb *const last = alignedDown(end, 64);
    fillShortAvx2(p, std::size_t(q - p), pixel);
    for (; q < last; q += 16) {
        stream8(q, v);
        stream8(q + 8, v);
    }
    fillShortAvx2(last, std::size_t(end - last), pixel);
}

TINTWAVE_AVX2 void streamCopyAvx2(QRgb *to, const QRgb *from, std::size_t n)
{
    if (n < 32) {
        copyAvx2(to, from, n);
        return;
    }
    QRgb *const end = to + n;
    QRgb *const first = alignedUp(to, 64);
    QRgb *const last = alignedDown(end, 64);
    copyShortAvx2(to, from, std::size_t(first - to));
    for (std::size_t i = std::size_t(first - to); i < std::size_t(last - to); i += 16) {
        const __m256i a = loadu8(from + i);
        const __m256i b = loadu8(from + i + 8);
        stream8(to + i, a);
        stream8(to + i + 8, b);
    }
    copyShortAvx2(last, from + (last - to), std::size_t(end - last));
}

// Two runs in lockstep, a 64-byte line of each in turn. One long run of stores ran at memset's
// speed; two far apart in the image ran 10 to 20 % faster (more of the cache lines they need are
// on their way at once). More than two ran slower at times, up to four times slower.
TINTWAVE_AVX2 void fillPairAvx2(QRgb *a, QRgb pixelA, QRgb *b, QRgb pixelB, std::size_t n)
{
    if (n < 32) {
        fillAvx2(a, n, pixelA);
        fillAvx2(b, n, pixelB);
        return;
    }
    const __m256i va = _mm256_set1_epi32(int(pixelA));
    const __m256i vb = _mm256_set1_epi32(int(pixelB));
    QRgb *const endA = a + n;
    QRgb *const endB = b + n;
    storeu8(a, va);
    storeu8(a + 8, va);
    storeu8(b, vb);
    storeu8(b + 8, vb);
    QRgb *qa = alignedUp(a + 1, 64); // at most 16 pixels on: the first stores covered them
    QRgb *qb = alignedUp(b + 1, 64);
    const std::size_t steps = std::size_t(std::min(endA - qa, endB - qb)) / 16;
    for (std::size_t s = 0; s < steps; ++s, qa += 16, qb += 16) {
        store8(qa, va);
        store8(qa + 8, va);
        store8(qb, vb);
        store8(qb + 8, vb);
    }
    for (; qa + 8 <= endA; qa += 8)
        store8(qa, va);
    storeu8(endA - 8, va);
    for (; qb + 8 <= endB; qb += 8)
        store8(qb, vb);
    storeu8(endB - 8, vb);
}

// The same line into four rows in lockstep, one load for all four: loads among the stores
// slowed a copy to 1.2 times a fill, and four rows far apart in the image ran at a fill's speed.
// The rows lie at the same place within 32 bytes. (The row pointers are parameters, kept in
// registers: read from an array, they were loaded again after every store.)
TINTWAVE_AVX2 void copyFourAvx2(QRgb *r0, QRgb *r1, QRgb *r2, QRgb *r3, const QRgb *from,
                                std::size_t n)
{
    if (n < 16) {
        for (QRgb *row : {r0, r1, r2, r3})
            copyShortAvx2(row, from, n);
        return;
    }
    const __m256i head = loadu8(from);
    storeu8(r0, head);
    storeu8(r1, head);
    storeu8(r2, head);
    storeu8(r3, head);
    std::size_t i = std::size_t(alignedUp(r0 + 1, 32) - r0);
    for (; i + 16 <= n; i += 16) {
        const __m256i a = loadu8(from + i);
        const __m256i b = loadu8(from + i + 8);
        store8(r0 + i, a);
        store8(r0 + i + 8, b);
        store8(r1 + i, a);
        store8(r1 + i + 8, b);
        store8(r2 + i, a);
        store8(r2 + i + 8, b);
        store8(r3 + i, a);
        store8(r3 + i + 8, b);
    }
    for (; i + 8 <= n; i += 8) {
        const __m256i a = loadu8(from + i);
        store8(r0 + i, a);
        store8(r1 + i, a);
        store8(r2 + i, a);
        store8(r3 + i, a);
    }
    const __m256i tail = loadu8(from + n - 8);
    storeu8(r0 + n - 8, tail);
    storeu8(r1 + n - 8, tail);
    storeu8(r2 + n - 8, tail);
    storeu8(r3 + n - 8, tail);
}

#    undef TINTWAVE_AVX2

#endif // TINTWAVE_VECTOR_STORES

std::vector<StoreSet> findStoreSets()
{
    std::vector<StoreSet> sets {StoreSet::Portable};
#if defined(TINTWAVE_VECTOR_STORES)
    sets.push_back(StoreSet::Sse2); // part of every x86-64 processor
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        sets.push_back(StoreSet::Avx2);
#endif
    return sets;
}

// The method as the processor can run it: a set it lacks falls back to the fastest it has.
StoreMethod runnable(StoreMethod method)
{
    method.set = std::min(method.set, fastestStoreSet());
    return method;
}

// "32768K", "8M" or a plain number of bytes.
std::size_t parseCacheSize(const char *text)
{
    char *end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (end == text)
        return 0;
    switch (*end) {
    case 'K':
    case 'k':
        return std::size_t(value) << 10;
    case 'M':
    case 'm':
        return std::size_t(value) << 20;
    case 'G':
    case 'g':
        return std::size_t(value) << 30;
    default:
        return std::size_t(value);
    }
}

std::string readFirstLine(const std::string &path)
{
    std::string line;
    if (FILE *file = std::fopen(path.c_str(), "r")) {
        char buffer[64] = {};
        if (std::fgets(buffer, sizeof buffer, file))
            line = buffer;
        std::fclose(file);
    }
    return line;
}

std::size_t findLastLevelCache()
{
    // The kernel's description of the first processor's caches: the data or unified cache of the
    // highest level. (The C library's figure comes from the processor's own report, which in a
    // virtual machine can be the host's: 256 MiB on these machines, whose kernel says 32 MiB.)
    int bestLevel = 0;
    std::size_t best = 0;
    for (int index = 0; index < 16; ++index) {
        const std::string dir
            = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/";
        const std::string level = readFirstLine(dir + "level");
        if (level.empty())
            break;
        if (readFirstLine(dir + "type").rfind("Instruction", 0) == 0)
            continue;
        const int l = std::atoi(level.c_str());
        const std::size_t size = parseCacheSize(readFirstLine(dir + "size").c_str());
        if (size > 0 && l >= bestLevel) {
            bestLevel = l;
            best = size;
        }
    }
    if (best > 0)
        return best;
#if defined(_SC_LEVEL3_CACHE_SIZE) && defined(_SC_LEVEL2_CACHE_SIZE)
    for (const int name : {_SC_LEVEL3_CACHE_SIZE, _SC_LEVEL2_CACHE_SIZE}) {
        const long size = ::sysconf(name);
        if (size > 0)
            return std::size_t(size);
    }
#endif
    return std::size_t(32) << 20;
}

} // namespace

const std::vector<StoreSet> &availableStoreSets()
{
    static const std::vector<StoreSet> sets = findStoreSets();
    return sets;
}

StoreSet fastestStoreSet()
{
    static const StoreSet fastest = availableStoreSets().back();
    return fastest;
}

const char *storeSetName(StoreSet set)
{
    switch (set) {
    case StoreSet::Portable:
        return "portable";
    case StoreSet::Sse2:
        return "16-byte vectors";
    case StoreSet::Avx2:
        return "32-byte vectors";
    }
    return "?";
}

std::size_t lastLevelCacheBytes()
{
    static const std::size_t bytes = findLastLevelCache();
    return bytes;
}

std::size_t streamingThreshold()
{
    return lastLevelCacheBytes() / 2;
}

StoreMethod storeMethodFor(std::size_t bytes, std::size_t threshold)
{
    const StoreSet set = fastestStoreSet();
    return {set, set != StoreSet::Portable && bytes >= threshold};
}

void fillSpan(QRgb *span, std::size_t count, QRgb pixel, StoreMethod method)
{
#if defined(TINTWAVE_VECTOR_STORES)
    method = runnable(method);
    if ((address(span) & 3) == 0) {
        switch (method.set) {
        case StoreSet::Avx2:
            (method.streaming ? streamFillAvx2 : fillAvx2)(span, count, pixel);
            return;
        case StoreSet::Sse2:
            (method.streaming ? streamFillSse2 : fillSse2)(span, count, pixel);
            return;
        case StoreSet::Portable:
            break;
        }
    }
#else
    (void)method;
#endif
    fill(span, count, pixel);
}

void copySpan(QRgb *to, const QRgb *from, std::size_t count, StoreMethod method)
{
#if defined(TINTWAVE_VECTOR_STORES)
    method = runnable(method);
    if ((address(to) & 3) == 0) {
        switch (method.set) {
        case StoreSet::Avx2:
            (method.streaming ? streamCopyAvx2 : copyAvx2)(to, from, count);
            return;
        case StoreSet::Sse2:
            (method.streaming ? streamCopySse2 : copySse2)(to, from, count);
            return;
        case StoreSet::Portable:
            break;
        }
    }
#else
    (void)method;
#endif
    copy(to, from, count);
}

void fillRows(uchar *bits, qsizetype bytesPerLine, int width, int x0, int x1, int y0, int y1,
              QRgb pixel, StoreMethod method)
{
    const RowBlock block {y0, y1, pixel};
    fillRowBlocks(bits, bytesPerLine, width, x0, x1, &block, 1, method);
}

namespace {

// The runs of pixels of a list of row blocks, in order, from row `y` of the first block to row
// `lastY1` (exclusive) of the last: a whole block at a time where lines lie back to back, else a
// line at a time.
struct BlockWalk
{
    const RowBlock *at = nullptr;
    const RowBlock *end = nullptr;
    int y = 0;
    int lastY1 = 0;
    uchar *bits = nullptr;
    qsizetype bytesPerLine = 0;
    int x0 = 0;
    std::size_t count = 0; // pixels a line
    bool backToBack = false;

    bool next(QRgb *&p, std::size_t &n, QRgb &pixel)
    {
        while (at != end) {
            const int stop = at + 1 == end ? lastY1 : at->y1;
            if (y < stop) {
                const int rows = backToBack ? stop - y : 1;
                p = line(bits, bytesPerLine, y) + x0;
                n = count * std::size_t(rows);
                pixel = at->pixel;
                y += rows;
                return true;
            }
            if (++at != end)
                y = at->y0;
        }
        return false;
    }
};

} // namespace

void fillRowBlocks(uchar *bits, qsizetype bytesPerLine, int width, int x0, int x1,
                   const RowBlock *blocks, std::size_t blockCount, StoreMethod method)
{
    if (x0 >= x1)
        return;
    method = runnable(method);
    BlockWalk walk;
    walk.bits = bits;
    walk.bytesPerLine = bytesPerLine;
    walk.x0 = x0;
    walk.count = std::size_t(x1 - x0);
    walk.backToBack
        = x0 == 0 && x1 == width && bytesPerLine == qsizetype(walk.count * sizeof(QRgb));
    std::size_t rows = 0;
    for (std::size_t i = 0; i < blockCount; ++i)
        rows += std::size_t(std::max(blocks[i].y1 - blocks[i].y0, 0));
    if (rows == 0)
        return;

#if defined(TINTWAVE_VECTOR_STORES)
    const bool pair = !method.streaming && method.set != StoreSet::Portable && rows >= 2;
#else
    const bool pair = false;
#endif
    if (!pair) {
        walk.at = blocks;
        walk.end = blocks + blockCount;
        walk.y = blocks[0].y0;
        walk.lastY1 = blocks[blockCount - 1].y1;
        QRgb *p = nullptr;
        std::size_t n = 0;
        QRgb pixel = 0;
        while (walk.next(p, n, pixel))
            fillSpan(p, n, pixel, method);
        return;
    }

    // Two walks in lockstep: the upper half of the rows and the lower half.
    std::size_t half = rows / 2;
    std::size_t m = 0;
    while (half >= std::size_t(std::max(blocks[m].y1 - blocks[m].y0, 0))) {
        half -= std::size_t(std::max(blocks[m].y1 - blocks[m].y0, 0));
        ++m;
    }
    const int splitY = blocks[m].y0 + int(half);
    BlockWalk upper = walk;
    upper.at = blocks;
    upper.end = blocks + m + 1;
    upper.y = blocks[0].y0;
    upper.lastY1 = splitY;
    BlockWalk lower = walk;
    lower.at = blocks + m;
    lower.end = blocks + blockCount;
    lower.y = splitY;
    lower.lastY1 = blocks[blockCount - 1].y1;

    QRgb *a = nullptr;
    QRgb *b = nullptr;
    std::size_t na = 0;
    std::size_t nb = 0;
    QRgb pa = 0;
    QRgb pb = 0;
    bool moreA = upper.next(a, na, pa);
    bool moreB = lower.next(b, nb, pb);
    while (moreA && moreB) {
        const std::size_t n = std::min(na, nb);
#if defined(TINTWAVE_VECTOR_STORES)
        (method.set == StoreSet::Avx2 ? fillPairAvx2 : fillPairSse2)(a, pa, b, pb, n);
#else
        fillSpan(a, n, pa, method);
        fillSpan(b, n, pb, method);
#endif
        a += n;
        b += n;
        na -= n;
        nb -= n;
        if (na == 0)
            moreA = upper.next(a, na, pa);
        if (nb == 0)
            moreB = lower.next(b, nb, pb);
    }
    for (; moreA; moreA = upper.next(a, na, pa))
        fillSpan(a, na, pa, method);
    for (; moreB; moreB = lower.next(b, nb, pb))
        fillSpan(b, nb, pb, method);
}

void copyRows(uchar *bits, qsizetype bytesPerLine, int x0, int x1, int y0, int y1, const QRgb *from,
              StoreMethod method)
{
    if (x0 >= x1 || y0 >= y1)
        return;
    method = runnable(method);
    const std::size_t count = std::size_t(x1 - x0);
    const int rows = y1 - y0;
    const auto row = [&](int y) {
        return line(bits, bytesPerLine, y) + x0;
    };
#if defined(TINTWAVE_VECTOR_STORES)
    // Four walks down the rows in lockstep, a quarter of the rows apart; the quarter a multiple
    // of the rows that keep a line's place within 32 bytes (8 lines of whole pixels are a
    // multiple of 32 bytes long), so that the four rows of a step lie alike. The few rows left
    // over at the bottom go one by one.
    if (!method.streaming && method.set != StoreSet::Portable && (address(bits) & 3) == 0
        && (bytesPerLine & 3) == 0) {
        int alike = 1;
        while ((qsizetype(alike) * bytesPerLine) % 32 != 0)
            alike *= 2;
        const int quarter = rows / 4 / alike * alike;
        if (quarter > 0) {
            const auto four = method.set == StoreSet::Avx2 ? copyFourAvx2 : copyFourSse2;
            QRgb *r0 = row(y0);
            QRgb *r1 = row(y0 + quarter);
            QRgb *r2 = row(y0 + 2 * quarter);
            QRgb *r3 = row(y0 + 3 * quarter);
            const auto next = [bytesPerLine](QRgb *&r) {
                r = reinterpret_cast<QRgb *>(reinterpret_cast<uchar *>(r) + bytesPerLine);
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
    method = runnable(method);
    if (method.streaming && method.set != StoreSet::Portable)
        _mm_sfence();
#else
    (void)method;
#endif
}

} // namespace tintwave::pixels
