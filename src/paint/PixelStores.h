// Long runs of 32-bit pixels stored as fast as the processor allows: the whole-image writes of
// the painters (blocks of rows in one colour, one prepared line copied into every row); the scan
// along a line of pixels that finds where its painted stretches start and end; and the band
// colours as pixels (a ramp for the form routine's line, a table's values for the preview).
//
// This is the program's one home of hand-written vector code. It has two paths:
// - vector: 16-byte vectors (SSE2), which every x86-64 processor has, so no run-time check is
//   needed; built only for x86-64. One routine has a 32-byte twin (AVX2), chosen at run time:
//   copying one line into many rows, up to 1.19 times faster so for horizontal blends at
//   1920 x 1080;
// - portable: plain C++ and the C library's memset, wmemset and memcpy, on any processor.
// The vector path is the default wherever it is built; the tests run both.
//
// Streaming: an image that fits in the processor's caches stays there between two paintings,
// and ordinary stores find it there. A larger one is evicted to memory by its own writing; every
// ordinary store then reads its cache line back from memory before it overwrites it, and
// streaming stores, which write whole cache lines to memory without reading them first, save
// that. Small writes never stream: streamed lines leave the cache, so the next reader of the
// image would fetch them from memory.
//
// Plain C++ with no Qt: a pixel is a QRgb (an unsigned 32-bit integer), an image's lines are
// bytes apart as in a QImage. Every pixel pointer is 4-byte aligned, as in every QImage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#if defined(__x86_64__) || defined(_M_X64)
#    define TINTWAVE_VECTOR_STORES 1
#endif

namespace tintwave::pixels {

using Pixel = std::uint32_t;

// Whether this build has the vector path (x86-64 only).
#if defined(TINTWAVE_VECTOR_STORES)
inline constexpr bool VectorStoresBuilt = true;
#else
inline constexpr bool VectorStoresBuilt = false;
#endif

// How one write stores its pixels.
struct StoreMethod
{
    // The vector path; false: the portable one.
    bool vector = VectorStoresBuilt;
    // Streaming stores for the whole cache lines of a run (vector path only).
    bool streaming = false;
    // copyRows with ordinary stores uses 32-byte vectors (AVX2) where the processor has them
    // (vector path only; see wideCopiesRunHere).
    bool wideCopies = true;
};

// Whether this processor runs the 32-byte copies (found once).
bool wideCopiesRunHere();

// Writes of at least this many bytes stream: half the 32 MiB of level-3 cache of the AMD EPYC
// these figures come from (a virtual machine of 15 cores, 1 MiB of level 2 each), between the
// sizes of a 1920 x 1080 image (7.9 MiB) and a 3840 x 2160 one (31.6 MiB). Measured side by
// side in three rounds: the sample window's whole repaint at 3840 x 2160 (the routine's write,
// then the paint that reads the image) took 1.04 to 1.54 times as long with ordinary stores for
// horizontal blends and 0.97 to 1.09 times for vertical ones; a 1920 x 1080 image written alone
// took 2.4 to 3 times as long with streaming stores. (Written alone over and over, a 3840 x 2160
// image took as long with ordinary stores, fills up to 1.2 times less, as much of it stays in the
// caches between two writes; streaming won there from about 48 MiB.) Reading the cache's size
// from the system would give the same threshold here.
inline constexpr std::size_t StreamingThreshold = std::size_t(16) << 20;

// The method for a write of `bytes`: the vector path where built, streaming from the threshold
// up.
constexpr StoreMethod storeMethodFor(std::size_t bytes)
{
    return {VectorStoresBuilt, VectorStoresBuilt && bytes >= StreamingThreshold};
}

// The portable fill, inline for the small painters, which fill their boxes row by row: plain
// stores for a short run; for a longer one memset where the colour's four bytes are equal, else
// wmemset where a wchar_t is a pixel's size (not on Windows, where it is 2 bytes). The main
// window preview's bands (rows of 186 pixels, in the cache) took 0.9 us so, and 1.5 us through
// the out-of-line vector routines, on the AMD EPYC below, whose C library picks 32- and 64-byte
// stores itself.
inline void fillPortable(Pixel *span, std::size_t count, Pixel pixel)
{
    if (count < 16) {
        for (std::size_t i = 0; i < count; ++i)
            span[i] = pixel;
        return;
    }
    if ((pixel & 0xff) * 0x01010101u == pixel) {
        std::memset(span, int(pixel & 0xff), count * sizeof(Pixel));
        return;
    }
    if constexpr (sizeof(wchar_t) == sizeof(Pixel)) {
        wchar_t w;
        std::memcpy(&w, &pixel, sizeof w);
        std::wmemset(reinterpret_cast<wchar_t *>(span), w, count);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            span[i] = pixel;
    }
}

// Sets `count` pixels from `span` on to `pixel`.
void fillSpan(Pixel *span, std::size_t count, Pixel pixel, StoreMethod method = {});
// Copies `count` pixels from `from` to `to` (the two do not overlap).
void copySpan(Pixel *to, const Pixel *from, std::size_t count, StoreMethod method = {});

// Fills pixels x0 <= x < x1 of lines y0 <= y < y1 of an image of `width` pixels a line, lines
// `bytesPerLine` apart. Lines that lie back to back in memory are one span.
void fillRows(unsigned char *bits, std::ptrdiff_t bytesPerLine, int width, int x0, int x1, int y0,
              int y1, Pixel pixel, StoreMethod method = {});

// Lines y0 <= y < y1 in one colour.
struct RowBlock
{
    int y0 = 0;
    int y1 = 0;
    Pixel pixel = 0;
};

// Fills pixels x0 <= x < x1 of the lines of every block, as fillRows does for each; the blocks
// in order down the image, apart from one another.
void fillRowBlocks(unsigned char *bits, std::ptrdiff_t bytesPerLine, int width, int x0, int x1,
                   const RowBlock *blocks, std::size_t count, StoreMethod method = {});
// Copies line[0] .. line[x1 - x0 - 1] to pixels x0 <= x < x1 of every line y0 <= y < y1; on the
// vector path four stretches of rows at the same time.
void copyRows(unsigned char *bits, std::ptrdiff_t bytesPerLine, int x0, int x1, int y0, int y1,
              const Pixel *line, StoreMethod method = {});

// Ends a write made of streaming stores: orders them before whatever the program stores or
// hands over next (another thread or process may read the image). Nothing for other methods.
void finishStores(StoreMethod method);

// The first position p, from <= p < n, whose pixel is 0 (firstZero) or is not (firstNonZero);
// n when there is none.
std::size_t firstZero(const Pixel *pixels, std::size_t from, std::size_t n,
                      StoreMethod method = {});
std::size_t firstNonZero(const Pixel *pixels, std::size_t from, std::size_t n,
                         StoreMethod method = {});

// Fills out[0 .. n-1] with a ramp of opaque colours: out[k] has the channels red, green and
// blue of start plus k steps (added one step at a time, as the band table adds them), each
// rounded half to even and kept within 0..255 (NaN gives 0), as roundedChannel does.
void rampPixels(Pixel *out, std::size_t n, const double (&start)[3], const double (&step)[3],
                StoreMethod method = {});

// out[i] = the opaque pixel of red[i], green[i] and blue[i] for 0 <= i < n, each rounded half to
// even and kept within 0..255 (NaN gives 0), as roundedChannel does.
void channelPixels(Pixel *out, const double *red, const double *green, const double *blue,
                   std::size_t n, StoreMethod method = {});

} // namespace tintwave::pixels
