#include "BoxPainter.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <vector>

namespace tintwave {

namespace {

// Device pixels x0 <= x < x1, y0 <= y < y1, already clipped to the image.
struct PixelRect
{
    int x0 = 0;
    int x1 = 0;
    int y0 = 0;
    int y1 = 0;

    bool isEmpty() const { return x0 >= x1 || y0 >= y1; }
};

bool isDirectFormat(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32
        || format == QImage::Format_ARGB32_Premultiplied;
}

QRgb pixelOf(ColourValue colour)
{
    return qRgb(redOf(colour), greenOf(colour), blueOf(colour));
}

// The pixel boundary nearest to a device coordinate, a half going up as QPainter rounds it,
// clipped to 0..limit. NaN counts as 0.
int clippedEdge(double v, int limit)
{
    if (!(v > 0))
        return 0;
    if (v >= limit)
        return limit;
    return std::min(int(v + 0.5), limit);
}

// The same boundary unclipped, for a frame whose strips are measured from its outer edges.
long long edge(double v)
{
    if (std::isnan(v))
        return 0;
    v = std::clamp(v, -1e15, 1e15);
    return (long long)(v + std::copysign(0.5, v));
}

// Maps one side of a box as QPainter maps a QRectF under a scale: the start, then the start plus
// the scaled extent (not the scaled far corner, which can differ in the last bit), both ends
// swapped when the extent is negative.
void mapSide(double from, double to, double scale, int limit, int &first, int &last)
{
    double start = scale * from;
    double extent = scale * (to - from);
    if (extent < 0) {
        extent = -extent;
        start -= extent;
    }
    first = clippedEdge(start, limit);
    last = clippedEdge(start + extent, limit);
}

PixelRect pixelsOf(const FilledBox &box, double scale, int width, int height)
{
    PixelRect r;
    mapSide(box.x0, box.x1, scale, width, r.x0, r.x1);
    mapSide(box.y0, box.y1, scale, height, r.y0, r.y1);
    return r;
}

QRgb *scanLine(uchar *bits, qsizetype bytesPerLine, int y)
{
    return reinterpret_cast<QRgb *>(bits + y * bytesPerLine);
}

// Sets `count` pixels. wmemset stores 32-bit words with the C library's vector code where
// wchar_t is 32 bits wide; elsewhere a plain fill does.
void fillSpan(QRgb *span, std::size_t count, QRgb pixel)
{
    if constexpr (sizeof(wchar_t) == sizeof(QRgb)) {
        wchar_t w;
        std::memcpy(&w, &pixel, sizeof w);
        std::wmemset(reinterpret_cast<wchar_t *>(span), w, count);
    } else {
        std::fill(span, span + count, pixel);
    }
}

void fillRect(QImage &image, const PixelRect &r, QRgb pixel)
{
    uchar *const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    const std::size_t count = std::size_t(r.x1 - r.x0);
    for (int y = r.y0; y < r.y1; ++y)
        fillSpan(scanLine(bits, bytesPerLine, y) + r.x0, count, pixel);
}

double deviceScale(const QImage &image, double pixelsPerTwip)
{
    // The product in the order QPainter forms it: the world scale times the device pixel ratio.
    return pixelsPerTwip * image.devicePixelRatio();
}

// Every box on its own: one span per scan line, in order.
void fillEachBox(QImage &image, const BoxList &boxes, double pixelsPerTwip)
{
    const double scale = deviceScale(image, pixelsPerTwip);
    for (const FilledBox &box : boxes) {
        const PixelRect r = pixelsOf(box, scale, image.width(), image.height());
        if (!r.isEmpty())
            fillRect(image, r, pixelOf(box.colour));
    }
}

// Boxes that all cover the same scan lines, such as the full-height columns of a horizontal
// blend: paint one scan line in a buffer, box by box, then copy its painted runs to every line.
// Painting each column on each line would cost several times a fill of the whole image.
bool fillSharedLines(QImage &image, const BoxList &boxes, double pixelsPerTwip)
{
    const double scale = deviceScale(image, pixelsPerTwip);
    const int width = image.width();
    const int height = image.height();

    int y0 = 0;
    int y1 = 0;
    bool first = true;
    for (const FilledBox &box : boxes) {
        const PixelRect r = pixelsOf(box, scale, width, height);
        if (r.isEmpty())
            continue;
        if (first) {
            y0 = r.y0;
            y1 = r.y1;
            first = false;
        } else if (r.y0 != y0 || r.y1 != y1) {
            return false;
        }
    }
    if (first)
        return true; // nothing to paint

    std::vector<QRgb> line(std::size_t(width), 0);
    std::vector<unsigned char> painted(std::size_t(width), 0);
    for (const FilledBox &box : boxes) {
        const PixelRect r = pixelsOf(box, scale, width, height);
        if (r.isEmpty())
            continue;
        std::fill(line.begin() + r.x0, line.begin() + r.x1, pixelOf(box.colour));
        std::fill(painted.begin() + r.x0, painted.begin() + r.x1, 1);
    }

    struct Run
    {
        int from;
        int to;
    };
    std::vector<Run> runs;
    for (int x = 0; x < width;) {
        if (!painted[std::size_t(x)]) {
            ++x;
            continue;
        }
        const int from = x;
        while (x < width && painted[std::size_t(x)])
            ++x;
        runs.push_back({from, x});
    }

    uchar *const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (int y = y0; y < y1; ++y) {
        QRgb *const row = scanLine(bits, bytesPerLine, y);
        for (const Run &run : runs)
            std::memcpy(row + run.from, line.data() + run.from,
                        std::size_t(run.to - run.from) * sizeof(QRgb));
    }
    return true;
}

// Runs `paint` on `image`, through a 32-bit copy when the image has another format.
template<typename Paint> void paintDirect(QImage &image, Paint paint)
{
    if (image.isNull())
        return;
    if (isDirectFormat(image.format())) {
        paint(image);
        return;
    }
    QImage copy = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    paint(copy);
    image = copy.convertToFormat(image.format());
}

} // namespace

void fillBoxes(QImage &image, const BoxList &boxes, double pixelsPerTwip)
{
    paintDirect(image, [&](QImage &target) {
        if (!fillSharedLines(target, boxes, pixelsPerTwip))
            fillEachBox(target, boxes, pixelsPerTwip);
    });
}

void fillBoxesOneByOne(QImage &image, const BoxList &boxes, double pixelsPerTwip)
{
    paintDirect(image, [&](QImage &target) { fillEachBox(target, boxes, pixelsPerTwip); });
}

void drawFrame(QImage &image, double x0, double y0, double x1, double y1, int penPixels,
               ColourValue colour, double pixelsPerTwip)
{
    if (penPixels <= 0)
        return;
    paintDirect(image, [&](QImage &target) {
        const double scale = deviceScale(target, pixelsPerTwip);
        long long left = edge(scale * x0);
        long long right = edge(scale * x1);
        long long top = edge(scale * y0);
        long long bottom = edge(scale * y1);
        if (right < left)
            std::swap(left, right);
        if (bottom < top)
            std::swap(top, bottom);
        const long long pen = std::max(1LL, edge(penPixels * target.devicePixelRatio()));

        const auto clipped = [&](long long l, long long t, long long r, long long b) {
            PixelRect rect;
            rect.x0 = int(std::clamp(l, 0LL, (long long)target.width()));
            rect.x1 = int(std::clamp(r, 0LL, (long long)target.width()));
            rect.y0 = int(std::clamp(t, 0LL, (long long)target.height()));
            rect.y1 = int(std::clamp(b, 0LL, (long long)target.height()));
            return rect;
        };
        const PixelRect strips[] = {
            clipped(left, top, right, std::min(top + pen, bottom)),
            clipped(left, std::max(bottom - pen, top), right, bottom),
            clipped(left, top, std::min(left + pen, right), bottom),
            clipped(std::max(right - pen, left), top, right, bottom),
        };
        for (const PixelRect &strip : strips)
            if (!strip.isEmpty())
                fillRect(target, strip, pixelOf(colour));
    });
}

} // namespace tintwave
