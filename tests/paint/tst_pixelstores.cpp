// The long stores of the painters, each routine on its own: every set of instructions this
// processor runs, ordinary and streaming, on runs of every length around the vectors' sizes,
// starting at every place within a cache line, and on images whose lines are padded, narrow,
// odd or in blocks with gaps. Every expected pixel is worked out here from its position.
#include "PixelStores.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

using namespace tintwave::pixels;

Q_DECLARE_METATYPE(tintwave::pixels::StoreMethod)

namespace {

// What a pixel held before a routine ran: alpha 0x12, which no pixel written here has.
QRgb before(std::size_t i)
{
    return 0x12000000u | (QRgb(i * 2654435761u) & 0xffffffu);
}

// The pixels of a prepared line: opaque and different from their neighbours.
QRgb linePixel(std::size_t i)
{
    return 0xff000000u | (QRgb(i * 40503u + 17u) & 0xffffffu);
}

// A buffer whose pixel `first` lies on a 64-byte boundary, with room on both sides.
struct Buffer
{
    explicit Buffer(std::size_t pixels) : storage(pixels + 64)
    {
        std::size_t skip = 0;
        while ((reinterpret_cast<std::uintptr_t>(storage.data() + skip) & 63) != 0)
            ++skip;
        first = skip + 16;
        for (std::size_t i = 0; i < storage.size(); ++i)
            storage[i] = before(i);
    }
    QRgb *at(std::size_t i) { return storage.data() + first + i; }
    uchar *bits() { return reinterpret_cast<uchar *>(at(0)); }
    // The pixel at position i from `first` (negative: before it).
    QRgb pixel(std::ptrdiff_t i) const { return storage[std::size_t(std::ptrdiff_t(first) + i)]; }
    QRgb original(std::ptrdiff_t i) const { return before(std::size_t(std::ptrdiff_t(first) + i)); }
    std::ptrdiff_t begin() const { return -std::ptrdiff_t(first); }
    std::ptrdiff_t end() const { return std::ptrdiff_t(storage.size() - first); }

    std::vector<QRgb> storage;
    std::size_t first = 0;
};

void addMethods()
{
    QTest::addColumn<StoreMethod>("method");
    // The portable routines have no streaming stores.
    for (const StoreSet set : availableStoreSets())
        for (const bool streaming : {false, true})
            if (!streaming || set != StoreSet::Portable)
                QTest::addRow("%s%s", storeSetName(set), streaming ? ", streaming" : "")
                    << StoreMethod {set, streaming};
}

// Lengths around every vector and loop size the routines use, and some long ones.
const std::size_t lengths[]
    = {0,  1,  2,  3,  4,  5,  7,  8,  9,  11,  12,  15,  16,  17,  23,  24,  31,  32,   33,  47,
       48, 63, 64, 65, 79, 80, 95, 96, 97, 127, 128, 129, 191, 255, 256, 257, 300, 1000, 4099};

#define VERIFY_AT(condition, what) \
    do { \
        if (!(condition)) \
            QFAIL(qPrintable(what)); \
    } while (false)

// Whether the "flags" line of /proc/cpuinfo lists `flag`, that is whether the kernel says the
// processor has it; nothing where there is no such file.
std::optional<bool> kernelSaysProcessorHas(const QByteArray &flag)
{
    QFile file(QStringLiteral("/proc/cpuinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (!line.startsWith("flags"))
            continue;
        const QList<QByteArray> words = line.mid(line.indexOf(':') + 1).simplified().split(' ');
        return words.contains(flag);
    }
    return std::nullopt;
}

} // namespace

class TestPixelStores : public QObject
{
    Q_OBJECT

private slots:
    void setsOfThisProcessor();
    void streamingFromTheThreshold();
    void fillSpan_data() { addMethods(); }
    void fillSpan();
    void copySpan_data() { addMethods(); }
    void copySpan();
    void fillRowBlocks_data() { addMethods(); }
    void fillRowBlocks();
    void copyRows_data() { addMethods(); }
    void copyRows();
};

void TestPixelStores::setsOfThisProcessor()
{
    const std::vector<StoreSet> &sets = availableStoreSets();
    QVERIFY(!sets.empty());
    QCOMPARE(sets.front(), StoreSet::Portable);
    QCOMPARE(fastestStoreSet(), sets.back());
    qInfo("store sets run here: %s",
          [&] {
              QByteArray names;
              for (const StoreSet set : sets)
                  names += QByteArray(names.isEmpty() ? "" : ", ") + storeSetName(set);
              return names;
          }()
              .constData());
#if defined(__x86_64__)
    // Every x86-64 processor has 16-byte vectors; 32-byte ones where the kernel lists avx2.
    QVERIFY(std::find(sets.begin(), sets.end(), StoreSet::Sse2) != sets.end());
    if (const std::optional<bool> avx2 = kernelSaysProcessorHas("avx2"))
        QCOMPARE(std::find(sets.begin(), sets.end(), StoreSet::Avx2) != sets.end(), *avx2);
#endif
    QVERIFY(lastLevelCacheBytes() >= (std::size_t(64) << 10));
}

void TestPixelStores::streamingFromTheThreshold()
{
    const bool canStream = fastestStoreSet() != StoreSet::Portable;
    for (const std::size_t threshold : {std::size_t(1), std::size_t(4096), std::size_t(1) << 24}) {
        const StoreMethod below = storeMethodFor(threshold - 1, threshold);
        const StoreMethod at = storeMethodFor(threshold, threshold);
        const StoreMethod above = storeMethodFor(threshold * 3, threshold);
        QCOMPARE(below.set, fastestStoreSet());
        QCOMPARE(at.set, fastestStoreSet());
        QVERIFY(!below.streaming);
        QCOMPARE(at.streaming, canStream);
        QCOMPARE(above.streaming, canStream);
    }
    // The machine's own threshold, the one the painters' writes use.
    QCOMPARE(storeMethodFor(streamingThreshold() - 1).streaming, false);
    QCOMPARE(storeMethodFor(streamingThreshold()).streaming, canStream);
}

void TestPixelStores::fillSpan()
{
    QFETCH(StoreMethod, method);
    // White is the one opaque pixel whose four bytes are equal.
    for (const QRgb pixel : {QRgb(0xff336699u), QRgb(0xffffffffu)}) {
        for (const std::size_t count : lengths) {
            for (std::size_t offset = 0; offset <= 17; ++offset) {
                Buffer buffer(count + 64);
                tintwave::pixels::fillSpan(buffer.at(offset), count, pixel, method);
                finishStores(method);
                for (std::ptrdiff_t i = buffer.begin(); i < buffer.end(); ++i) {
                    const bool inside
                        = i >= std::ptrdiff_t(offset) && i < std::ptrdiff_t(offset + count);
                    VERIFY_AT(buffer.pixel(i) == (inside ? pixel : buffer.original(i)),
                              QStringLiteral("%1 pixels at %2, pixel %3: %4 instead of %5")
                                  .arg(count)
                                  .arg(offset)
                                  .arg(i)
                                  .arg(buffer.pixel(i), 8, 16)
                                  .arg(inside ? pixel : buffer.original(i), 8, 16));
                }
            }
        }
    }
}

void TestPixelStores::copySpan()
{
    QFETCH(StoreMethod, method);
    for (const std::size_t count : lengths) {
        for (std::size_t offset = 0; offset <= 17; ++offset) {
            for (const std::size_t from : {0, 1, 3, 6}) {
                std::vector<QRgb> source(count + 8);
                for (std::size_t i = 0; i < source.size(); ++i)
                    source[i] = linePixel(i);
                Buffer buffer(count + 64);
                tintwave::pixels::copySpan(buffer.at(offset), source.data() + from, count, method);
                finishStores(method);
                for (std::ptrdiff_t i = buffer.begin(); i < buffer.end(); ++i) {
                    const bool inside
                        = i >= std::ptrdiff_t(offset) && i < std::ptrdiff_t(offset + count);
                    const QRgb expected = inside
                        ? linePixel(std::size_t(i - std::ptrdiff_t(offset)) + from)
                        : buffer.original(i);
                    VERIFY_AT(buffer.pixel(i) == expected,
                              QStringLiteral("%1 pixels from %2 to %3, pixel %4: %5 instead of %6")
                                  .arg(count)
                                  .arg(from)
                                  .arg(offset)
                                  .arg(i)
                                  .arg(buffer.pixel(i), 8, 16)
                                  .arg(expected, 8, 16));
                }
            }
        }
    }
}

void TestPixelStores::fillRowBlocks()
{
    QFETCH(StoreMethod, method);
    // Blocks of these heights down the image, each after a gap of the next number of rows (the
    // lengths repeat): single rows, runs of a few, gaps and none.
    const int heights[] = {1, 2, 1, 3, 5, 1, 1, 4, 9, 2};
    const int gaps[] = {0, 0, 1, 0, 2, 0, 0, 3, 0, 1};
    for (const int width : {1, 3, 8, 17, 37, 64, 129}) {
        for (const int pad : {0, 1, 3, 8}) {
            const int perLine = width + pad; // pixels from one line to the next
            for (const int rows : {1, 2, 3, 7, 40, 83}) {
                for (int range = 0; range < 3; ++range) {
                    const int x0 = range == 2 ? width / 3 : range == 1 ? std::min(1, width - 1) : 0;
                    const int x1 = range == 1 ? std::max(width - 1, x0 + 1) : width;
                    std::vector<RowBlock> blocks;
                    std::vector<QRgb> rowPixel(std::size_t(rows), 0); // 0: in no block
                    for (int y = 0, i = 0; y < rows; ++i) {
                        y += gaps[i % 10];
                        const int y1 = std::min(rows, y + heights[i % 10]);
                        if (y >= y1)
                            break;
                        const QRgb pixel = 0xff000000u | QRgb(0x10203 * (i + 1));
                        blocks.push_back({y, y1, pixel});
                        for (int r = y; r < y1; ++r)
                            rowPixel[std::size_t(r)] = pixel;
                        y = y1;
                    }
                    Buffer buffer(std::size_t(perLine) * std::size_t(rows) + 16);
                    tintwave::pixels::fillRowBlocks(buffer.bits(), qsizetype(perLine) * 4, width,
                                                    x0, x1, blocks.data(), blocks.size(), method);
                    finishStores(method);
                    for (std::ptrdiff_t i = buffer.begin(); i < buffer.end(); ++i) {
                        const std::ptrdiff_t y = i >= 0 ? i / perLine : -1;
                        const std::ptrdiff_t x = i >= 0 ? i % perLine : -1;
                        const bool inside = y >= 0 && y < rows && x >= x0 && x < x1
                            && rowPixel[std::size_t(y)] != 0;
                        const QRgb expected
                            = inside ? rowPixel[std::size_t(y)] : buffer.original(i);
                        VERIFY_AT(buffer.pixel(i) == expected,
                                  QStringLiteral("width %1 + %2, %3 rows, x %4..%5: pixel %6, "
                                                 "%7 is %8 instead of %9")
                                      .arg(width)
                                      .arg(pad)
                                      .arg(rows)
                                      .arg(x0)
                                      .arg(x1)
                                      .arg(x)
                                      .arg(y)
                                      .arg(buffer.pixel(i), 8, 16)
                                      .arg(expected, 8, 16));
                    }
                }
            }
        }
    }
}

void TestPixelStores::copyRows()
{
    QFETCH(StoreMethod, method);
    // Lines of every length modulo 32 bytes (pads of 0 to 7 pixels), so that rows a quarter of
    // the image apart lie alike or not within a cache line; row counts around the multiples of
    // four and eight the copy walks the rows in.
    for (const int width : {1, 5, 8, 16, 31, 33, 130}) {
        for (int pad = 0; pad < 8; ++pad) {
            const int perLine = width + pad;
            for (const int rows : {0, 1, 3, 4, 5, 7, 8, 31, 32, 33, 35, 64, 67, 100}) {
                for (const int x0 : {0, 3}) {
                    if (x0 >= width)
                        continue;
                    const int x1 = width;
                    const int y0 = rows > 2 ? 1 : 0;
                    const int y1 = rows;
                    std::vector<QRgb> prepared(static_cast<std::size_t>(width));
                    for (std::size_t i = 0; i < prepared.size(); ++i)
                        prepared[i] = linePixel(i);
                    Buffer buffer(std::size_t(perLine) * std::size_t(rows) + 16);
                    tintwave::pixels::copyRows(buffer.bits(), qsizetype(perLine) * 4, x0, x1, y0,
                                               y1, prepared.data(), method);
                    finishStores(method);
                    for (std::ptrdiff_t i = buffer.begin(); i < buffer.end(); ++i) {
                        const std::ptrdiff_t y = i >= 0 ? i / perLine : -1;
                        const std::ptrdiff_t x = i >= 0 ? i % perLine : -1;
                        const bool inside = y >= y0 && y < y1 && x >= x0 && x < x1;
                        const QRgb expected
                            = inside ? linePixel(std::size_t(x - x0)) : buffer.original(i);
                        VERIFY_AT(buffer.pixel(i) == expected,
                                  QStringLiteral("width %1 + %2, rows %3..%4, from x %5: pixel "
                                                 "%6, %7 is %8 instead of %9")
                                      .arg(width)
                                      .arg(pad)
                                      .arg(y0)
                                      .arg(y1)
                                      .arg(x0)
                                      .arg(x)
                                      .arg(y)
                                      .arg(buffer.pixel(i), 8, 16)
                                      .arg(expected, 8, 16));
                    }
                }
            }
        }
    }
}

QTEST_MAIN(TestPixelStores)
#include "tst_pixelstores.moc"
