#include "BandLine.h"

#include "PixelRows.h"

#include <algorithm>

#if defined(__SSE2__)
#    include <emmintrin.h>
#endif

namespace tintwave {

BandLine::BandLine(bool rows, QSize size, int acrossFrom, int acrossTo)
{
    reset(rows, size, acrossFrom, acrossTo);
}

void BandLine::reset(bool rows, QSize size, int acrossFrom, int acrossTo)
{
    m_rows = rows;
    m_size = size.expandedTo(QSize(0, 0));
    const int across = rows ? m_size.width() : m_size.height();
    m_acrossFrom = std::clamp(acrossFrom, 0, across);
    m_acrossTo = std::clamp(acrossTo, m_acrossFrom, across);
    m_pixels.assign(std::size_t(length()) + 1, 0);
    m_runs.clear();
    m_segments.clear();
}

namespace {

// Scans along a line from position p (below n) for the first position whose pixel meets `stop`,
// four at a time where there are vectors (`stopMask` says, a bit a pixel, which of four do):
// n when none does.
template<typename Stop, typename StopMask>
int scan(const QRgb *pixels, int p, int n, Stop stop, StopMask stopMask)
{
#if defined(__SSE2__)
    for (; p + 4 <= n; p += 4) {
        const int mask = stopMask(_mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + p)));
        if (mask)
            return p + __builtin_ctz(unsigned(mask));
    }
#else
    (void)stopMask;
#endif
    while (p < n && !stop(pixels[p]))
        ++p;
    return p;
}

#if defined(__SSE2__)
int laneMask(__m128i lanes)
{
    return _mm_movemask_ps(_mm_castsi128_ps(lanes));
}
#endif

// The first position from p on whose pixel is (or is not) 0, unpainted.
int nextUnpainted(const QRgb *pixels, int p, int n, bool unpainted)
{
#if defined(__SSE2__)
    const int flip = unpainted ? 0 : 0xf;
    const auto meets = [flip](__m128i four) {
        return laneMask(_mm_cmpeq_epi32(four, _mm_setzero_si128())) ^ flip;
    };
#else
    const auto meets = [](int) {
        return 0;
    };
#endif
    return scan(
        pixels, p, n, [unpainted](QRgb q) { return (q == 0) == unpainted; }, meets);
}

} // namespace

void BandLine::finish()
{
    m_runs.clear();
    m_segments.clear();
    if (m_acrossFrom >= m_acrossTo)
        return; // nothing across: nothing painted
    const int n = length();
    const QRgb *const pixels = m_pixels.data();
    if (m_rows) {
        // Rows are written run by run, a block of one colour each. The runs of a fine blend are a
        // pixel or a few long: the positions where the pixel changes are gathered first, without
        // a branch, then read as runs (unpainted stretches, pixel 0, are no runs).
        m_changes.resize(std::size_t(n) + 1);
        int *const changes = m_changes.data();
        int count = 0;
        QRgb previous = 0;
        for (int p = 0; p < n; ++p) {
            const QRgb pixel = pixels[p];
            changes[count] = p;
            count += pixel != previous ? 1 : 0;
            previous = pixel;
        }
        changes[count] = n;
        // At most `count` runs, written in place; the segments follow from them.
        m_runs.resize(std::size_t(count));
        Run *const runs = m_runs.data();
        int kept = 0;
        for (int i = 0; i < count; ++i) {
            const int from = changes[i];
            runs[kept] = {from, changes[i + 1], pixels[from]};
            kept += pixels[from] != 0 ? 1 : 0;
        }
        m_runs.resize(std::size_t(kept));
        for (const Run &run : m_runs) {
            if (!m_segments.empty() && m_segments.back().to == run.from)
                m_segments.back().to = run.to;
            else
                m_segments.push_back({run.from, run.to, 0});
        }
        return;
    }
    // Columns are written as the line itself, stretch by stretch.
    for (int p = nextUnpainted(pixels, 0, n, false); p < n;
         p = nextUnpainted(pixels, p, n, false)) {
        const int segment = p;
        p = nextUnpainted(pixels, p, n, true);
        m_segments.push_back({segment, p, 0});
    }
}

bool BandLine::isPainted(int position) const
{
    return position >= 0 && position < length() && m_pixels[std::size_t(position)] != 0
        && m_acrossFrom < m_acrossTo;
}

bool BandLine::covers(int x, int y) const
{
    const int along = m_rows ? y : x;
    const int across = m_rows ? x : y;
    return isPainted(along) && across >= m_acrossFrom && across < m_acrossTo;
}

void BandLine::write(uchar *target, qsizetype bytesPerLine, const QRect &r) const
{
    if (r.isEmpty() || m_segments.empty())
        return;
    // The bytes the write can reach: the rectangle within the bands' stretch across.
    const int across = m_rows
        ? std::min(r.right() + 1, m_acrossTo) - std::max(r.left(), m_acrossFrom)
        : std::min(r.bottom() + 1, m_acrossTo) - std::max(r.top(), m_acrossFrom);
    if (across <= 0)
        return;
    const std::size_t bytes
        = std::size_t(across) * std::size_t(m_rows ? r.height() : r.width()) * sizeof(QRgb);
    write(target, bytesPerLine, r, pixels::storeMethodFor(bytes));
}

void BandLine::write(uchar *target, qsizetype bytesPerLine, const QRect &r,
                     pixels::StoreMethod method) const
{
    if (r.isEmpty() || m_segments.empty())
        return;
    const int left = r.left();
    const int top = r.top();
    if (m_rows) {
        // Runs of rows, each a block of one colour.
        const int x0 = std::max(left, m_acrossFrom);
        const int x1 = std::min(r.right() + 1, m_acrossTo);
        if (x0 >= x1)
            return;
        // The runs within the rectangle, in its coordinates (the list's memory kept for the next
        // write).
        static thread_local std::vector<pixels::RowBlock> blocks;
        blocks.clear();
        for (const Run &run : m_runs) {
            const int y0 = std::max(run.from, top);
            const int y1 = std::min(run.to, r.bottom() + 1);
            if (y0 < y1)
                blocks.push_back({y0 - top, y1 - top, run.pixel});
        }
        pixels::fillRowBlocks(target, bytesPerLine, r.width(), x0 - left, x1 - left, blocks.data(),
                              blocks.size(), method);
        pixels::finishStores(method);
        return;
    }
    // Columns: the prepared line copied into every row.
    const int y0 = std::max(top, m_acrossFrom);
    const int y1 = std::min(r.bottom() + 1, m_acrossTo);
    for (const Run &segment : m_segments) {
        const int x0 = std::max(segment.from, left);
        const int x1 = std::min(segment.to, r.right() + 1);
        if (x0 < x1)
            pixels::copyRows(target, bytesPerLine, x0 - left, x1 - left, y0 - top, y1 - top,
                             m_pixels.data() + x0, method);
    }
    pixels::finishStores(method);
}

} // namespace tintwave
