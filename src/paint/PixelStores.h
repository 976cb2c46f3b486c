// Long runs of 32-bit pixels stored as fast as the machine allows: the whole-image writes of the
// painters (blocks of rows in one colour, one prepared line copied into every row).
//
// Two choices make the difference, both made at run time:
// - the instructions: 32-byte vector stores where the processor has them (the build itself
//   targets the base x86-64 set), 16-byte ones otherwise, the C library's routines elsewhere;
// - whether the stores go past the caches. An image that fits in the last-level cache stays
//   there between two paintings, and ordinary stores find it there. A larger one is evicted to
//   memory by its own writing; every ordinary store then reads its cache line back from memory
//   before it overwrites it, and streaming stores, which write whole lines to memory without
//   reading them, take about 0.6 of the time. Small writes never stream: streamed lines leave the
//   cache, so the next reader of the image would fetch them from memory.
#pragma once

#include <QRgb>
#include <QtGlobal>

#include <cstddef>
#include <vector>

namespace tintwave::pixels {

// The instruction sets the stores have routines for. Portable is the C library's memset,
// wmemset and memcpy (and the string instruction for long fills), on any processor.
enum class StoreSet { Portable, Sse2, Avx2 };

// How one write stores its pixels.
struct StoreMethod
{
    StoreSet set = StoreSet::Portable;
    // Streaming stores for the whole cache lines of a run; Portable ignores it.
    bool streaming = false;
};

// The sets this processor runs, Portable first, the fastest last.
const std::vector<StoreSet> &availableStoreSets();
// The fastest of them, found once.
StoreSet fastestStoreSet();
const char *storeSetName(StoreSet set);

// The size of the largest cache, read once from the system (the kernel's description of the
// processor's caches, then the C library's), 32 MiB when neither says.
std::size_t lastLevelCacheBytes();
// Writes of at least this many bytes stream: half the last-level cache. The cache is shared
// with the other cores: on these machines, with a cache of 32 MiB, ordinary stores into an image
// of 16 MiB already ran at memory speed and streaming ones slightly faster, while at 12 MiB the
// image still stayed in the cache and streaming ran 1.2 to 1.5 times slower.
std::size_t streamingThreshold();
// The method for a write of `bytes`: the fastest set, streaming from `threshold` bytes up.
StoreMethod storeMethodFor(std::size_t bytes, std::size_t threshold = streamingThreshold());

// Sets `count` pixels from `span` on to `pixel`.
void fillSpan(QRgb *span, std::size_t count, QRgb pixel, StoreMethod method);
// Copies `count` pixels from `from` to `to` (the two do not overlap).
void copySpan(QRgb *to, const QRgb *from, std::size_t count, StoreMethod method);

// Fills pixels x0 <= x < x1 of lines y0 <= y < y1 of an image of `width` pixels a line, lines
// `bytesPerLine` apart. Lines that lie back to back in memory are one span.
void fillRows(uchar *bits, qsizetype bytesPerLine, int width, int x0, int x1, int y0, int y1,
              QRgb pixel, StoreMethod method);

// Lines y0 <= y < y1 in one colour.
struct RowBlock
{
    int y0 = 0;
    int y1 = 0;
    QRgb pixel = 0;
};

// Fills pixels x0 <= x < x1 of the lines of every block, as fillRows does for each; the blocks
// in order down the image, apart from one another. The upper and the lower half of the rows
// are written at the same time.
void fillRowBlocks(uchar *bits, qsizetype bytesPerLine, int width, int x0, int x1,
                   const RowBlock *blocks, std::size_t count, StoreMethod method);
// Copies line[0] .. line[x1 - x0 - 1] to pixels x0 <= x < x1 of every line y0 <= y < y1, four
// stretches of rows at the same time.
void copyRows(uchar *bits, qsizetype bytesPerLine, int x0, int x1, int y0, int y1, const QRgb *line,
              StoreMethod method);

// Ends a write made of streaming stores: orders them before whatever the program stores or
// hands over next (another thread or process may read the image). Nothing for other methods.
void finishStores(StoreMethod method);

} // namespace tintwave::pixels
