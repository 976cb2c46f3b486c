// Shared by the painting suites: backgrounds no band matches, a pixel rule and a small rasteriser
// for box lists, the main window's preview layout, exact pixel ratios, the check of an image
// against the tests' own judge of a blend, and the four cases of a blend as test rows.
#pragma once

#include "BandLine.h"
#include "BlendOracle.h"
#include "BoxPainter.h"
#include "FormBlend.h"
#include "PixelStores.h"
#include "PreviewRenderer.h"
#include "Tintwave.h"

#include <QPainter>
#include <QTest>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <tuple>

Q_DECLARE_METATYPE(tintwave::BoxList)
Q_DECLARE_METATYPE(QImage::Format)

namespace tintwave::paintchecks {

inline constexpr double twip96 = 1.0 / 15; // pixels per twip at 96 dpi

// A background no band of the test colours can match: blue 201, never within 0..100.
inline QImage background(QSize logical, qreal dpr, QImage::Format format = QImage::Format_RGB32)
{
    QImage pattern(logical * dpr, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y) {
        QRgb *const line = reinterpret_cast<QRgb *>(pattern.scanLine(y));
        for (int x = 0; x < pattern.width(); ++x)
            line[x] = qRgb((x * 7) & 255, (y * 13) & 255, 201);
    }
    QImage image = pattern.convertToFormat(format);
    image.setDevicePixelRatio(dpr);
    return image;
}

// Fails the test at the first pixel that does not meet `condition`.
#define VERIFY_PIXEL(condition, x, y) \
    do { \
        if (!(condition)) \
            QFAIL(qPrintable( \
                QStringLiteral("%1 fails at pixel %2, %3").arg(#condition).arg(x).arg(y))); \
    } while (false)

inline bool isBackground(QRgb pixel)
{
    return qBlue(pixel) == 201;
}

inline QRgb pixelOf(ColourValue c)
{
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}

// What QPainter makes of the boxes, drawn one by one under a scale.
inline QImage paintedByQPainter(QImage image, const BoxList &boxes, double pixelsPerTwip)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.scale(pixelsPerTwip, pixelsPerTwip);
    for (const FilledBox &b : boxes)
        painter.fillRect(QRectF(QPointF(b.x0, b.y0), QPointF(b.x1, b.y1)),
                         QColor(pixelOf(b.colour)));
    return image;
}

// A tiny rasteriser: which box owns each device pixel (-1 for none), the last box winning. A
// box covers the pixels from the rounded mapped left edge up to the rounded right edge.
inline std::vector<int> owners(const QImage &image, const BoxList &boxes, double pixelsPerTwip,
                               std::vector<QRect> &rects)
{
    const double scale = pixelsPerTwip * image.devicePixelRatio();
    const QTransform toDevice = QTransform::fromScale(scale, scale);
    std::vector<int> owner(std::size_t(image.width()) * std::size_t(image.height()), -1);
    rects.clear();
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const FilledBox &b = boxes[i];
        const QRectF r = toDevice.mapRect(QRectF(QPointF(b.x0, b.y0), QPointF(b.x1, b.y1)));
        const QRect pixels = QRect(QPoint(qRound(r.left()), qRound(r.top())),
                                   QPoint(qRound(r.right()) - 1, qRound(r.bottom()) - 1))
                                 .intersected(image.rect());
        rects.push_back(pixels);
        for (int y = pixels.top(); y <= pixels.bottom(); ++y)
            for (int x = pixels.left(); x <= pixels.right(); ++x)
                owner[std::size_t(y) * std::size_t(image.width()) + std::size_t(x)] = int(i);
    }
    return owner;
}

// The pixels the rule gives a box list: each pixel takes the colour of the last box whose mapped
// span (a, b] holds its centre on both axes. Where a centre lies within a hair (1e-7 pixel) of an
// edge, the floating-point mapping may land on either side; there the rule is read both ways for
// all edges at once, "a hair before" ((a, b]) and "a hair beyond" ([a, b)), which gives the two
// pixels allowed there. `tie` marks the pixels where the two readings differ.
struct RulePixels
{
    QImage before; // hair before
    QImage beyond; // hair beyond
    std::vector<unsigned char> tie;
};

inline RulePixels byTheRule(const QImage &start, const BoxList &boxes, double pixelsPerTwip)
{
    constexpr double hair = 1e-7;
    const double scale = pixelsPerTwip * start.devicePixelRatio();
    const int w = start.width();
    const int h = start.height();
    RulePixels out {start, start, std::vector<unsigned char>(std::size_t(w) * std::size_t(h), 0)};
    // Whether the centre c lies inside (a, b] (reading 0) or [a, b) (reading 1).
    const auto inside = [](double c, double a, double b, int reading) {
        const bool onA = std::abs(c - a) < hair;
        const bool onB = std::abs(c - b) < hair;
        if (onA)
            return reading == 1 && !onB;
        if (onB)
            return reading == 0;
        return c > a && c < b;
    };
    for (const FilledBox &box : boxes) {
        double x0 = box.x0 * scale, x1 = box.x1 * scale, y0 = box.y0 * scale, y1 = box.y1 * scale;
        if (x1 < x0)
            std::swap(x0, x1);
        if (y1 < y0)
            std::swap(y0, y1);
        if (!(x1 > -1) || !(y1 > -1) || !(x0 < w + 1) || !(y0 < h + 1))
            continue;
        const int px0 = std::max(0, int(std::floor(std::max(x0, -2.0))) - 1);
        const int px1 = std::min(w, int(std::ceil(std::min(x1, w + 2.0))) + 1);
        const int py0 = std::max(0, int(std::floor(std::max(y0, -2.0))) - 1);
        const int py1 = std::min(h, int(std::ceil(std::min(y1, h + 2.0))) + 1);
        const QRgb pixel = pixelOf(box.colour);
        for (int y = py0; y < py1; ++y)
            for (int x = px0; x < px1; ++x)
                for (int reading = 0; reading < 2; ++reading)
                    if (inside(x + 0.5, x0, x1, reading) && inside(y + 0.5, y0, y1, reading))
                        (reading == 0 ? out.before : out.beyond).setPixel(x, y, pixel);
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.tie[std::size_t(y) * std::size_t(w) + std::size_t(x)]
                = out.before.pixel(x, y) != out.beyond.pixel(x, y);
    return out;
}

// Fails with the first pixel of `actual` that the rule does not allow.
inline QString ruleMismatch(const QImage &actual, const RulePixels &rule)
{
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb p = actual.pixel(x, y);
            if (p != rule.before.pixel(x, y) && p != rule.beyond.pixel(x, y))
                return QStringLiteral("pixel %1, %2 is %3, the rule allows %4 or %5")
                    .arg(x)
                    .arg(y)
                    .arg(p, 8, 16)
                    .arg(rule.before.pixel(x, y), 8, 16)
                    .arg(rule.beyond.pixel(x, y), 8, 16);
        }
    return {};
}

inline BoxList columnsOf(std::initializer_list<std::pair<double, double>> spans, double y0,
                         double y1)
{
    BoxList boxes;
    ColourValue colour = rgb(10, 20, 30);
    for (const auto &[x0, x1] : spans) {
        boxes.push_back({x0, y0, x1, y1, colour});
        colour += rgb(25, 10, 5);
    }
    return boxes;
}

inline BoxList randomBoxes(unsigned seed, int count, double extent)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-0.1 * extent, 1.1 * extent);
    std::uniform_int_distribution<int> channel(0, 100);
    BoxList boxes;
    for (int i = 0; i < count; ++i)
        boxes.push_back({coordinate(random), coordinate(random), coordinate(random),
                         coordinate(random),
                         rgb(channel(random), channel(random), channel(random))});
    return boxes;
}

inline constexpr double startColours[6] = {130, 75, 0, 255, 255, 100};

// The main window's frame shape, in twips.
inline PreviewGeometry mainLayout()
{
    return MeasurePreview(2895, 1245, 2790, 1845);
}

// A pixel ratio as the exact fraction the double holds (Qt hands out ratios with 16 bits of
// fraction: "1.1" is 72089 / 65536).
inline oracle::Rational exactRatio(double dpr)
{
    for (int bits = 0; bits <= 40; ++bits) {
        const double scaled = std::ldexp(dpr, bits);
        if (scaled == std::floor(scaled))
            return oracle::Rational(oracle::Int((long long)scaled), oracle::Int(1) << bits);
    }
    oracle::Rational::fail("a ratio with too many bits of fraction");
}

// The first pixel of `image` within `area` that the oracle does not allow, described; empty when
// there is none. A pixel the blend leaves unpainted must still show what `before` shows there.
template<typename Oracle>
inline QString oracleMismatch(const QImage &image, const QImage &before, const Oracle &o,
                              QRect area)
{
    area &= image.rect();
    int bad = 0;
    QString first;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const oracle::Expected e = o.at(x, y);
            if (e.accepts(std::uint32_t(image.pixel(x, y)), std::uint32_t(before.pixel(x, y))))
                continue;
            if (bad++ == 0)
                first = QStringLiteral("pixel %1, %2 is %3, expected %4")
                            .arg(x)
                            .arg(y)
                            .arg(QString::fromStdString(oracle::toString(
                                oracle::Rgb::fromArgb(std::uint32_t(image.pixel(x, y))))))
                            .arg(QString::fromStdString(e.describe()));
        }
    return bad ? QStringLiteral("%1 pixels differ; the first: %2").arg(bad).arg(first) : QString();
}

inline oracle::Channels channelsOf(const double (&c)[6])
{
    oracle::Channels r;
    for (std::size_t i = 0; i < 6; ++i)
        r[i] = oracle::Rational::fromDecimal(QByteArray::number(c[i], 'g', 12).toStdString());
    return r;
}

// Ratios from 1 to 3 as Qt hands them out, names beside them.
inline const std::pair<const char *, double> ratios[] = {
    {"1", 1.0},   {"1.1", 72089 / 65536.0}, {"1.25", 1.25}, {"4/3", 87381 / 65536.0},
    {"1.5", 1.5}, {"1.75", 1.75},           {"2", 2.0},     {"2.5", 2.5},
    {"3", 3.0},
};

inline void addFourCases(const char *prefix, const std::function<void(QTestData &)> &more)
{
    const struct
    {
        const char *name;
        int orientation;
        int effect;
    } cases[] = {
        {"mirrored vertical", -1, 1},
        {"mirrored horizontal", 1, 1},
        {"linear vertical", -1, -1},
        {"linear horizontal", 1, -1},
    };
    for (const auto &c : cases) {
        QTestData &row = QTest::addRow("%s, %s", prefix, c.name);
        row << c.orientation << c.effect;
        more(row);
    }
}

} // namespace tintwave::paintchecks
