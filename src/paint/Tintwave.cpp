#include "Tintwave.h"

#include "FormBlend.h"
#include "PixelRows.h"
#include "Rounding.h"

#if defined(__SSE2__)
#    include <emmintrin.h>
#endif

#include <algorithm>
#include <limits>
#include <vector>

namespace tintwave {

namespace {

// A band channel as BandTable::colour makes it (rounded half to even, kept within 0..255), without
// a library call: converting a double to an integer rounds in the current rounding mode, which the
// program never leaves (to nearest, halves to even). Below 0 (or NaN) gives 0, 255 and above 255.
int channelOf(double value)
{
    if (value >= 255)
        return 255;
    if (!(value > 0))
        return 0;
#if defined(__SSE2__)
    return _mm_cvtsd_si32(_mm_set_sd(value));
#else
    // Adding and taking away 1.5 * 2^52 rounds a double below 2^51 to a whole number, halves to
    // even, in the default rounding mode.
    return int((value + 6755399441055744.0) - 6755399441055744.0);
#endif
}

// The pixels of bands 1 to n, worked out once: band k is entry k.
void bandPixels(const FormBandTable &table, int n, std::vector<QRgb> &pixels)
{
    pixels.resize(std::size_t(n) + 2);
    pixels[0] = 0;
    int k = 1;
#if defined(__SSE2__)
    // Two bands at a time: each channel kept within 0..255 (NaN becomes 0), then converted,
    // which rounds halves to even in the current rounding mode, as channelOf does.
    const __m128d zero = _mm_setzero_pd();
    const __m128d top = _mm_set1_pd(255.0);
    const auto channels = [&](const double *values) {
        const __m128d v = _mm_min_pd(_mm_max_pd(_mm_loadu_pd(values), zero), top);
        return _mm_cvtpd_epi32(v);
    };
    for (; k + 1 <= n; k += 2) {
        const __m128i red = channels(table.BandRed.data() + k);
        const __m128i green = channels(table.BandGreen.data() + k);
        const __m128i blue = channels(table.BandBlue.data() + k);
        const __m128i pixel
            = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(red, 16), _mm_slli_epi32(green, 8)),
                           _mm_or_si128(blue, _mm_set1_epi32(int(0xff000000u))));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(pixels.data() + k), pixel);
    }
#endif
    for (; k <= n; ++k)
        pixels[std::size_t(k)] = 0xff000000u
            | (QRgb(channelOf(table.BandRed[std::size_t(k)])) << 16)
            | (QRgb(channelOf(table.BandGreen[std::size_t(k)])) << 8)
            | QRgb(channelOf(table.BandBlue[std::size_t(k)]));
}

// Builds the line into `line`, with `pixels` for the band pixels, both reusing their memory.
void formBlendLine(BandLine &line, std::vector<QRgb> &pixels, QSize deviceSize,
                   qreal devicePixelRatio, double pixelsPerTwip, const double (&channels)[6],
                   int orientation, int effect)
{
    if (deviceSize.isEmpty() || !(pixelsPerTwip > 0) || !(devicePixelRatio > 0)) {
        line = BandLine();
        return;
    }
    // Whole device pixels times twips per pixel first, then one division by the ratio: an area of
    // whole twips stays whole (1960 twips at 1.5 is 196 * 15 / 1.5, where 196 / 1.5 / (1 / 15)
    // gives 1959.9999999999998 and one band fewer).
    const double twipsPerPixel = 1.0 / pixelsPerTwip;
    const double width = deviceSize.width() * twipsPerPixel / devicePixelRatio;
    const double height = deviceSize.height() * twipsPerPixel / devicePixelRatio;
    const FormBlendPlan plan = planFormBlend(width, height, channels, orientation, effect);
    const detail::BandArea &a = plan.area;
    const FormBandTable &table = plan.table;

    // Twips to device pixels exactly as fillBoxes maps the boxes' corners.
    const double scale = pixelsPerTwip * devicePixelRatio;
    const bool rows = plan.orientation == -1;
    const int length = rows ? deviceSize.height() : deviceSize.width();
    const int across = rows ? deviceSize.width() : deviceSize.height();
    const auto edge = [&](double v, int limit) {
        return pixels::deviceEdge(scale * v, limit);
    };
    const auto span = [&](double from, double to, int limit, int &first, int &last) {
        first = edge(from, limit);
        last = edge(to, limit);
        if (last < first)
            std::swap(first, last);
    };

    int acrossFrom = 0;
    int acrossTo = 0;
    span(rows ? a.L : a.T, rows ? a.R : a.B, across, acrossFrom, acrossTo);
    line.reset(rows, deviceSize, acrossFrom, acrossTo);
    // Bands 1 to n are the ones the cases paint; a stray number reads the nearest end, as the
    // band table does.
    const int n = rows ? a.M : a.C;
    bandPixels(table, n, pixels);
    const auto bandPixel = [&](int k) {
        return pixels[std::size_t(std::clamp(k, 1, n))];
    };
    int from = 0;
    int to = 0;
    if (!rows) {
        span(a.L, a.L + 2 * a.w, length, from, to);
        line.paint(from, to, bandPixel(plan.firstBoxBand()));
    }
    // Neighbouring bands share an edge: one band's end is usually the next one's start, so the
    // last mapped edge is kept. A band that covers no pixel needs no colour.
    double lastEnd = std::numeric_limits<double>::quiet_NaN();
    int lastEdge = 0;
    detail::forEachBand(a, plan.orientation, plan.effect, [&](double start, double end, int band) {
        from = start == lastEnd ? lastEdge : edge(start, length);
        to = edge(end, length);
        lastEnd = end;
        lastEdge = to;
        if (to < from)
            std::swap(from, to);
        if (from < to)
            line.paint(from, to, bandPixel(band));
    });
    line.finish();
}

} // namespace

BandLine formBlendLine(QSize deviceSize, qreal devicePixelRatio, double pixelsPerTwip,
                       const double (&channels)[6], int orientation, int effect)
{
    BandLine line;
    std::vector<QRgb> pixels;
    formBlendLine(line, pixels, deviceSize, devicePixelRatio, pixelsPerTwip, channels, orientation,
                  effect);
    return line;
}

void Tintwave(QImage &form, double pixelsPerTwip, double topRed, double topGreen, double topBlue,
              double bottomRed, double bottomGreen, double bottomBlue, int orientation, int effect)
{
    if (form.isNull() || !(pixelsPerTwip > 0))
        return;
    const double channels[6] = {topRed, topGreen, topBlue, bottomRed, bottomGreen, bottomBlue};
    // The line and the band pixels live on between calls: no allocation for a call.
    static thread_local BandLine line;
    static thread_local std::vector<QRgb> pixels;
    formBlendLine(line, pixels, form.size(), form.devicePixelRatio(), pixelsPerTwip, channels,
                  orientation, effect);
    if (pixels::isDirectFormat(form.format())) {
        line.write(form.bits(), form.bytesPerLine(), form.rect());
        return;
    }
    QImage copy = form.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    line.write(copy.bits(), copy.bytesPerLine(), copy.rect());
    form = copy.convertToFormat(form.format());
}

} // namespace tintwave
