// Box lists on images: the pixels of fillBoxes against QPainter and against the pixel rule, the
// preview's frame, and the form routine's bands at several window sizes and pixel ratios, checked
// pixel by pixel against the tests' own exact judge of a blend.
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

using namespace tintwave;

Q_DECLARE_METATYPE(tintwave::BoxList)
Q_DECLARE_METATYPE(QImage::Format)

namespace {

constexpr double twip96 = 1.0 / 15; // pixels per twip at 96 dpi

// A background no band of the test colours can match: blue 201, never within 0..100.
QImage background(QSize logical, qreal dpr, QImage::Format format = QImage::Format_RGB32)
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

bool isBackground(QRgb pixel)
{
    return qBlue(pixel) == 201;
}

QRgb pixelOf(ColourValue c)
{
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}

// What QPainter makes of the boxes, drawn one by one under a scale.
QImage paintedByQPainter(QImage image, const BoxList &boxes, double pixelsPerTwip)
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
std::vector<int> owners(const QImage &image, const BoxList &boxes, double pixelsPerTwip,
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

RulePixels byTheRule(const QImage &start, const BoxList &boxes, double pixelsPerTwip)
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
QString ruleMismatch(const QImage &actual, const RulePixels &rule)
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

BoxList columnsOf(std::initializer_list<std::pair<double, double>> spans, double y0, double y1)
{
    BoxList boxes;
    ColourValue colour = rgb(10, 20, 30);
    for (const auto &[x0, x1] : spans) {
        boxes.push_back({x0, y0, x1, y1, colour});
        colour += rgb(25, 10, 5);
    }
    return boxes;
}

BoxList randomBoxes(unsigned seed, int count, double extent)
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

const double startColours[6] = {130, 75, 0, 255, 255, 100};

// The main window's frame shape, in twips.
PreviewGeometry mainLayout()
{
    return MeasurePreview(2895, 1245, 2790, 1845);
}

// A pixel ratio as the exact fraction the double holds (Qt hands out ratios with 16 bits of
// fraction: "1.1" is 72089 / 65536).
oracle::Rational exactRatio(double dpr)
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
QString oracleMismatch(const QImage &image, const QImage &before, const Oracle &o, QRect area)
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

oracle::Channels channelsOf(const double (&c)[6])
{
    oracle::Channels r;
    for (std::size_t i = 0; i < 6; ++i)
        r[i] = oracle::Rational::fromDecimal(QByteArray::number(c[i], 'g', 12).toStdString());
    return r;
}

// Ratios from 1 to 3 as Qt hands them out, names beside them.
const std::pair<const char *, double> ratios[] = {
    {"1", 1.0},   {"1.1", 72089 / 65536.0}, {"1.25", 1.25}, {"4/3", 87381 / 65536.0},
    {"1.5", 1.5}, {"1.75", 1.75},           {"2", 2.0},     {"2.5", 2.5},
    {"3", 3.0},
};

void addFourCases(const char *prefix, const std::function<void(QTestData &)> &more)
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

} // namespace

class TestPainting : public QObject
{
    Q_OBJECT

private slots:
    void fillBoxesMatchesQPainter_data();
    void fillBoxesMatchesQPainter();
    void otherFormatsGoThroughACopy();
    void drawFrame_data();
    void drawFrame();
    void previewInsideFrameIsAllBands_data();
    void previewInsideFrameIsAllBands();
    void tintwaveBands_data();
    void tintwaveBands();
    void tintwaveAtEveryRatio_data();
    void tintwaveAtEveryRatio();
    void tintwaveWhereSinglesMoveAnEdge_data();
    void tintwaveWhereSinglesMoveAnEdge();
    void previewAtEveryRatio_data();
    void previewAtEveryRatio();
    void bandLineWritesPartsOfItself_data();
    void bandLineWritesPartsOfItself();
    void bandLineWithEveryStore_data();
    void bandLineWithEveryStore();
    void tintwavePastTheStreamingThreshold_data();
    void tintwavePastTheStreamingThreshold();
};

void TestPainting::fillBoxesMatchesQPainter_data()
{
    QTest::addColumn<BoxList>("boxes");
    QTest::addColumn<QSize>("size"); // logical pixels
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<double>("pixelsPerTwip");
    QTest::addColumn<QImage::Format>("format");

    PreviewRenderer renderer;
    const PreviewGeometry g = mainLayout();
    const BoxList previewColumns = renderer.render(g, {0, 0, 0, 255, 255, 255}, 1, 1);
    const BoxList previewRows = renderer.render(g, {0, 0, 0, 255, 255, 255}, -1, 1);
    // Ratios of 1.1 and 4/3 as Qt hands them out (16 bits of fraction), and the plain ones.
    for (const qreal dpr : {1.0, 72089 / 65536.0, 1.25, 87381 / 65536.0, 1.5, 1.75, 2.0, 2.5}) {
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            const char *f = format == QImage::Format_RGB32 ? "RGB32" : "ARGB32PM";
            QTest::addRow("preview columns, dpr %g, %s", dpr, f)
                << previewColumns << QSize(400, 220) << dpr << twip96 << format;
            QTest::addRow("preview rows, dpr %g, %s", dpr, f)
                << previewRows << QSize(400, 220) << dpr << twip96 << format;
            QTest::addRow("form columns, dpr %g, %s", dpr, f)
                << formBlendBoxes(317 * 15, 93 * 15, startColours, 1, -1) << QSize(317, 93) << dpr
                << twip96 << format;
            QTest::addRow("form rows, dpr %g, %s", dpr, f)
                << formBlendBoxes(317 * 15, 93 * 15, startColours, -1, 1) << QSize(317, 93) << dpr
                << twip96 << format;
        }
    }
    const QImage::Format rgb32 = QImage::Format_RGB32;
    // 10-twip columns are 5/6 pixel at 120 dpi: every third edge lies on a pixel's centre.
    QTest::newRow("120 dpi form columns") << formBlendBoxes(250 * 12, 60 * 12, startColours, 1, 1)
                                          << QSize(250, 60) << 1.0 << 120 / 1440.0 << rgb32;
    QTest::newRow("120 dpi form rows") << formBlendBoxes(250 * 12, 60 * 12, startColours, -1, -1)
                                       << QSize(250, 60) << 1.0 << 120 / 1440.0 << rgb32;
    // One twip per pixel: edges on exact halves round up, as QPainter rounds them.
    QTest::newRow("half-pixel edges") << BoxList {{0.5, 0.5, 2.5, 3.5, rgb(1, 2, 3)},
                                                  {2.5, 1.5, 7.5, 2.5, rgb(4, 5, 6)},
                                                  {5.4999, 4.5001, 5.5, 6.5, rgb(7, 8, 9)}}
                                      << QSize(10, 8) << 1.0 << 1.0 << rgb32;
    QTest::newRow("corners swapped")
        << BoxList {{7.2, 6.6, 1.4, 0.2, rgb(50, 60, 70)}} << QSize(10, 8) << 1.0 << 1.0 << rgb32;
    QTest::newRow("partly and wholly outside") << BoxList {{-5, -5, 3, 3, rgb(1, 1, 1)},
                                                           {8, 6, 50, 50, rgb(2, 2, 2)},
                                                           {-9, 2, -1, 4, rgb(3, 3, 3)},
                                                           {20, 0, 30, 8, rgb(4, 4, 4)},
                                                           {-1e4, 7, 1e4, 1e4, rgb(5, 5, 5)}}
                                               << QSize(10, 8) << 1.0 << 1.0 << rgb32;
    // Boxes sharing their scan lines, with gaps whose background must survive on every line.
    QTest::newRow("full-height columns with gaps")
        << columnsOf({{2, 5}, {10, 12}, {11, 20}, {25, 26}}, 0, 10) << QSize(30, 10) << 1.0 << 1.0
        << rgb32;
    QTest::newRow("columns clipped above and below")
        << columnsOf({{0, 4}, {3, 9}, {9, 30}}, -5, 100) << QSize(30, 10) << 1.0 << 1.0 << rgb32;
    QTest::newRow("columns sharing part of the height")
        << columnsOf({{1, 4}, {3, 9}, {12, 29}}, 2.4, 7.6) << QSize(30, 10) << 1.0 << 1.0 << rgb32;
    QTest::newRow("empty boxes among columns")
        << columnsOf({{1, 4}, {6, 6.2}, {4, 4}, {5, 9}}, 0, 10) << QSize(30, 10) << 1.0 << 1.0
        << rgb32;
    BoxList rowsWithGaps;
    for (const FilledBox &b : columnsOf({{2, 5}, {10, 12}, {11, 20}, {25, 26}}, 3, 27))
        rowsWithGaps.push_back({b.y0, b.x0, b.y1, b.x1, b.colour});
    QTest::newRow("full-width rows with gaps")
        << rowsWithGaps << QSize(30, 30) << 1.0 << 1.0 << QImage::Format_ARGB32_Premultiplied;
    // White is the one opaque colour whose four bytes are equal.
    QTest::newRow("white rows and columns")
        << BoxList {{0, 2, 31, 9, rgb(255, 255, 255)}, {0, 9, 31, 30, rgb(254, 255, 255)}}
        << QSize(31, 30) << 1.0 << 1.0 << rgb32;
    BoxList mixed = columnsOf({{1, 4}, {3, 9}, {12, 29}}, 0, 10);
    mixed.push_back({0, 3, 30, 5, rgb(90, 90, 90)});
    mixed.push_back({2, 0, 3, 10, rgb(91, 91, 91)});
    QTest::newRow("columns and a row") << mixed << QSize(30, 10) << 1.0 << 1.0 << rgb32;
    QTest::newRow("random boxes") << randomBoxes(7, 200, 100) << QSize(80, 60) << 1.0 << 0.73
                                  << rgb32;
    QTest::newRow("random boxes, dpr 2") << randomBoxes(11, 200, 100) << QSize(80, 60) << 2.0
                                         << 0.73 << QImage::Format_ARGB32_Premultiplied;
    QTest::newRow("random boxes, dpr 1.25")
        << randomBoxes(13, 200, 100) << QSize(80, 60) << 1.25 << 0.73 << rgb32;
    QTest::newRow("no boxes") << BoxList {} << QSize(10, 8) << 1.0 << 1.0 << rgb32;
}

void TestPainting::fillBoxesMatchesQPainter()
{
    QFETCH(BoxList, boxes);
    QFETCH(QSize, size);
    QFETCH(qreal, dpr);
    QFETCH(double, pixelsPerTwip);
    QFETCH(QImage::Format, format);

    const QImage before = background(size, dpr, format);
    const QImage expected = paintedByQPainter(before, boxes, pixelsPerTwip);
    QCOMPARE(expected != before, !boxes.empty());
    const RulePixels rule = byTheRule(before, boxes, pixelsPerTwip);

    for (const bool oneByOne : {false, true}) {
        QImage painted = before;
        (oneByOne ? fillBoxesOneByOne : fillBoxes)(painted, boxes, pixelsPerTwip);
        QCOMPARE(painted.format(), format);
        // Where no box edge lies on a pixel's centre, QPainter's pixels; on such an edge, one of
        // the rule's two readings, never the background between two boxes that meet there
        // (QPainter can leave that gap when the two edges come out of the floating-point
        // arithmetic a unit apart).
        const QString mismatch = ruleMismatch(painted, rule);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        for (int y = 0; y < painted.height(); ++y)
            for (int x = 0; x < painted.width(); ++x)
                if (!rule.tie[std::size_t(y) * std::size_t(painted.width()) + std::size_t(x)])
                    VERIFY_PIXEL(painted.pixel(x, y) == expected.pixel(x, y), x, y);
    }
    QCOMPARE(before,
             background(size, dpr, format)); // a shared image is copied, not painted through
}

void TestPainting::otherFormatsGoThroughACopy()
{
    const BoxList boxes = formBlendBoxes(300, 200, startColours, 1, 1);
    QImage direct = background(QSize(20, 14), 2.0);
    fillBoxes(direct, boxes, twip96);
    QImage packed = background(QSize(20, 14), 2.0, QImage::Format_RGB888);
    fillBoxes(packed, boxes, twip96);
    QCOMPARE(packed.format(), QImage::Format_RGB888);
    QCOMPARE(packed.devicePixelRatio(), 2.0);
    QCOMPARE(packed, direct.convertToFormat(QImage::Format_RGB888));
}

void TestPainting::drawFrame_data()
{
    QTest::addColumn<QSize>("size"); // logical pixels
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QRectF>("twips"); // the rectangle, corner to corner
    QTest::addColumn<int>("pen");
    QTest::addColumn<QRect>("outer"); // device pixels, unclipped
    QTest::addColumn<int>("devicePen");

    QTest::newRow("inside the image")
        << QSize(12, 9) << 1.0 << QRectF(15, 15, 135, 90) << 2 << QRect(1, 1, 9, 6) << 2;
    QTest::newRow("dpr 2 doubles everything")
        << QSize(12, 9) << 2.0 << QRectF(15, 15, 135, 90) << 2 << QRect(2, 2, 18, 12) << 4;
    QTest::newRow("dpr 1.5, pen 4.5 rounds up")
        << QSize(22, 22) << 1.5 << QRectF(15, 15, 285, 285) << 3 << QRect(2, 2, 28, 28) << 5;
    QTest::newRow("pen wider than half fills")
        << QSize(8, 8) << 1.0 << QRectF(15, 15, 60, 45) << 3 << QRect(1, 1, 4, 3) << 3;
    QTest::newRow("clipped by the image")
        << QSize(12, 9) << 1.0 << QRectF(-30, -30, 180, 135) << 3 << QRect(-2, -2, 12, 9) << 3;
    // 7.5 / 15 = 0.5 and 97.5 / 15 = 6.5: halves round up.
    QTest::newRow("edges on halves")
        << QSize(12, 9) << 1.0 << QRectF(7.5, 7.5, 105, 90) << 1 << QRect(1, 1, 7, 6) << 1;
    QTest::newRow("corners swapped")
        << QSize(12, 9) << 1.0 << QRectF(150, 105, -135, -90) << 2 << QRect(1, 1, 9, 6) << 2;
    QTest::newRow("pen 0 draws nothing")
        << QSize(12, 9) << 1.0 << QRectF(15, 15, 135, 90) << 0 << QRect(1, 1, 9, 6) << 0;
}

void TestPainting::drawFrame()
{
    QFETCH(QSize, size);
    QFETCH(qreal, dpr);
    QFETCH(QRectF, twips);
    QFETCH(int, pen);
    QFETCH(QRect, outer);
    QFETCH(int, devicePen);

    const QImage before = background(size, dpr);
    QImage image = before;
    tintwave::drawFrame(image, twips.left(), twips.top(), twips.right(), twips.bottom(), pen,
                        rgb(0, 0, 0), twip96);

    const QRect inner = outer.adjusted(devicePen, devicePen, -devicePen, -devicePen);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool framed = devicePen > 0 && outer.contains(x, y)
                && !(inner.isValid() && inner.contains(x, y));
            const QRgb pixel = image.pixel(x, y);
            VERIFY_PIXEL(framed ? pixel == qRgb(0, 0, 0) : pixel == before.pixel(x, y), x, y);
        }
    }
}

void TestPainting::previewInsideFrameIsAllBands_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<qreal>("dpr");
    for (const qreal dpr : {1.0, 2.0})
        addFourCases(qPrintable(QStringLiteral("dpr %1").arg(dpr)),
                     [dpr](QTestData &row) { row << dpr; });
}

void TestPainting::previewInsideFrameIsAllBands()
{
    QFETCH(int, orientation);
    QFETCH(int, effect);
    QFETCH(qreal, dpr);

    // The preview as the main window paints it: bands, then the 3-pixel frame over the strips
    // the bands leave along the edges.
    const PreviewGeometry g = mainLayout();
    PreviewRenderer renderer;
    const BoxList boxes = renderer.render(g, {130, 75, 0, 255, 255, 100}, orientation, effect);
    QImage image = background(QSize(400, 220), dpr);
    fillBoxes(image, boxes, twip96);
    tintwave::drawFrame(image, g.PreviewLeft, g.PreviewTop, g.PreviewRight, g.PreviewBottom, 3,
                        rgb(0, 0, 0), twip96);

    std::set<QRgb> bandColours;
    for (const FilledBox &b : boxes)
        bandColours.insert(pixelOf(b.colour));
    QVERIFY(bandColours.count(qRgb(0, 0, 0)) == 0);

    // 2895 / 15 = 193, 5685 / 15 = 379, 1245 / 15 = 83, 3090 / 15 = 206.
    const int d = int(dpr);
    const QRect frame(QPoint(193 * d, 83 * d), QPoint(379 * d - 1, 206 * d - 1));
    const QRect inside = frame.adjusted(3 * d, 3 * d, -3 * d, -3 * d);
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        for (int x = frame.left(); x <= frame.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (inside.contains(x, y))
                VERIFY_PIXEL(bandColours.count(pixel) == 1, x, y);
            else
                VERIFY_PIXEL(pixel == qRgb(0, 0, 0), x, y);
        }
    }
    // Nothing lands left of or above the frame.
    for (int y = 0; y < image.height(); ++y)
        QVERIFY(isBackground(image.pixel(frame.left() - 1, y)));
    for (int x = 0; x < image.width(); ++x)
        QVERIFY(isBackground(image.pixel(x, frame.top() - 1)));
}

void TestPainting::tintwaveBands_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<QSize>("size"); // logical pixels
    QTest::addColumn<qreal>("dpr");

    const struct
    {
        QSize size;
        qreal dpr;
    } windows[] = {
        {{200, 150}, 1.0},
        {{317, 93}, 1.0},
        {{200, 150}, 2.0},
        {{317, 93}, 1.5},
        {{1, 1}, 1.0},
        {{7, 3}, 2.0},
        // 16500 twips wide and high: more bands than the table holds.
        {{1100, 1100}, 1.0},
    };
    for (const auto &w : windows)
        addFourCases(qPrintable(QStringLiteral("%1 x %2 at %3")
                                    .arg(w.size.width())
                                    .arg(w.size.height())
                                    .arg(w.dpr)),
                     [w](QTestData &row) { row << w.size << w.dpr; });
}

void TestPainting::tintwaveBands()
{
    QFETCH(int, orientation);
    QFETCH(int, effect);
    QFETCH(QSize, size);
    QFETCH(qreal, dpr);

    QImage image = background(size, dpr);
    const QImage before = image;
    Tintwave(image, twip96, 130, 75, 0, 255, 255, 100, orientation, effect);

    // At dpr 1.5 the device size is rounded, so the logical size can be fractional.
    const double width = image.deviceIndependentSize().width() * 15.0;
    const double height = image.deviceIndependentSize().height() * 15.0;
    const BoxList boxes = formBlendBoxes(width, height, startColours, orientation, effect);
    QCOMPARE(image, paintedByQPainter(before, boxes, twip96));

    // The centre of every band that keeps a pixel of its own shows that band's colour, worked
    // out from its position: column (row) k of n, counted from the edge, the extra first box at
    // position 0. Band colour b is the top colour plus b - 1 steps, within one unit.
    const bool rows = orientation == -1;
    const double span = rows ? height : width;
    const int n = std::clamp(int(span / 10), 2, FormBandLimit);
    const double band = rows && n < FormBandLimit ? std::nearbyint(span / n) : span / n;
    const auto expectedBand = [&](int k) {
        if (effect != 1)
            return std::max(k, 1);
        if (k == 0)
            return 2;
        return k < n / 2 ? 2 * k : n - 2 * (k - n / 2);
    };
    std::vector<QRect> rects;
    const std::vector<int> owner = owners(image, boxes, twip96, rects);
    int checked = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QRect &r = rects[i];
        if (r.isEmpty())
            continue;
        const QPoint centre = r.center();
        if (owner[std::size_t(centre.y()) * std::size_t(image.width()) + std::size_t(centre.x())]
            != int(i))
            continue;
        ++checked;
        const FilledBox &b = boxes[i];
        const int k = int(std::lround((rows ? b.y0 : b.x0) / band));
        const int bandIndex = expectedBand(k);
        const QRgb pixel = image.pixel(centre);
        const QString where = QStringLiteral("box %1 at %2, %3, band %4")
                                  .arg(i)
                                  .arg(centre.x())
                                  .arg(centre.y())
                                  .arg(bandIndex);
        for (int c = 0; c < 3; ++c) {
            const double channel = startColours[c]
                + (bandIndex - 1) * double(startColours[c + 3] - startColours[c]) / n;
            const int actual = c == 0 ? qRed(pixel) : c == 1 ? qGreen(pixel) : qBlue(pixel);
            QVERIFY2(std::abs(actual - channel) <= 1.0, qPrintable(where));
        }
    }
    QVERIFY(checked > 0 || image.width() * image.height() < 4);

    // The linear blends reach the far edge; horizontal ones start at the left edge, vertical
    // ones one row down.
    if (effect != 1) {
        const int firstRow = rows ? qRound(band * twip96 * dpr) : 0;
        for (int y = firstRow; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                VERIFY_PIXEL(!isBackground(image.pixel(x, y)), x, y);
    }
}

void TestPainting::tintwaveAtEveryRatio_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<QSize>("device"); // the image, in device pixels
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<QVector<double>>("channels");

    const QVector<double> start(std::begin(startColours), std::end(startColours));
    // 0 to 255 over 102 rows steps by exactly 2.5; a standing 7.4 starts the bands off whole.
    const QVector<double> greys {0, 0, 0, 255, 255, 255};
    const QVector<double> fraction {7.4, 200, 31, 90, 0.5, 255};
    for (const auto &ratio : ratios) {
        const char *name = ratio.first;
        const double dpr = ratio.second;
        // The mini window's area, an odd size, and (at the two ratios that showed seams) the
        // sample window at 800 x 500 and one pixel more.
        std::vector<QSize> logical {{116, 42}, {317, 93}, {31, 17}};
        if (dpr == 1.25 || dpr == 72089 / 65536.0) {
            logical.push_back({800, 500});
            logical.push_back({801, 501});
        }
        for (const QSize &l : logical) {
            const QSize device(int(std::lround(l.width() * dpr)),
                               int(std::lround(l.height() * dpr)));
            for (const QImage::Format format :
                 {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
                if (format != QImage::Format_RGB32 && l.width() > 320)
                    continue;
                const QString prefix
                    = QStringLiteral("dpr %1, %2 x %3 px, %4")
                          .arg(QLatin1String(name))
                          .arg(device.width())
                          .arg(device.height())
                          .arg(format == QImage::Format_RGB32 ? "RGB32" : "ARGB32PM");
                const QVector<double> &channels = l.width() == 116 ? greys
                    : l.width() == 31                              ? fraction
                                                                   : start;
                addFourCases(qPrintable(prefix),
                             [=](QTestData &row) { row << device << dpr << format << channels; });
            }
        }
    }
}

void TestPainting::tintwaveAtEveryRatio()
{
    QFETCH(int, orientation);
    QFETCH(int, effect);
    QFETCH(QSize, device);
    QFETCH(qreal, dpr);
    QFETCH(QImage::Format, format);
    QFETCH(QVector<double>, channels);

    // The image's device size is given; background() takes a logical one.
    QImage before = background(device, 1.0, format);
    before.setDevicePixelRatio(dpr);
    QImage image = before;
    Tintwave(image, twip96, channels[0], channels[1], channels[2], channels[3], channels[4],
             channels[5], orientation, effect);
    QCOMPARE(image.format(), format);
    QCOMPARE(image.size(), device);

    // The drawing area is the image's device pixels over the ratio: device / dpr logical pixels.
    const oracle::Rational r = exactRatio(dpr);
    double c[6];
    std::copy(channels.begin(), channels.end(), c);
    const oracle::FormOracle o(oracle::Rational(device.width()) / r,
                               oracle::Rational(device.height()) / r, channelsOf(c), orientation,
                               effect, r);
    const QString mismatch = oracleMismatch(image, before, o, image.rect());
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestPainting::tintwaveWhereSinglesMoveAnEdge_data()
{
    QTest::addColumn<QSize>("device");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<int>("orientation");

    // Windows whose band edges land a pixel apart when the corners are Singles rather than
    // Doubles: at 144 dpi (10 twips a pixel) the first widths and heights from 1 to 8000 pixels
    // where that happens, and the same areas at 96 dpi with a ratio of 1.5. At 96 dpi with ratios
    // 1, 1.25 and 2 no window up to 8000 pixels has such an edge.
    for (const int length : {6692, 6717, 6754}) {
        for (const int orientation : {1, -1}) {
            const QSize device = orientation == 1 ? QSize(length, 2) : QSize(2, length);
            const char *name = orientation == 1 ? "wide" : "high";
            QTest::addRow("%d px %s at 144 dpi", length, name)
                << device << 144 << 1.0 << orientation;
            QTest::addRow("%d px %s at 96 dpi x1.5", length, name)
                << device << 96 << 1.5 << orientation;
        }
    }
}

void TestPainting::tintwaveWhereSinglesMoveAnEdge()
{
    QFETCH(QSize, device);
    QFETCH(int, dpi);
    QFETCH(qreal, dpr);
    QFETCH(int, orientation);

    const double c[6] = {0, 0, 0, 255, 255, 255};
    for (const int effect : {-1, 1}) {
        QImage before = background(device, 1.0, QImage::Format_RGB32);
        before.setDevicePixelRatio(dpr);
        QImage image = before;
        Tintwave(image, dpi / 1440.0, c[0], c[1], c[2], c[3], c[4], c[5], orientation, effect);
        const oracle::Rational r = exactRatio(dpr);
        const oracle::FormOracle o(oracle::Rational(device.width()) / r,
                                   oracle::Rational(device.height()) / r, channelsOf(c),
                                   orientation, effect, r, dpi);
        const QString mismatch = oracleMismatch(image, before, o, image.rect());
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
}

void TestPainting::previewAtEveryRatio_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QImage::Format>("format");
    for (const auto &ratio : ratios) {
        const double dpr = ratio.second;
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
            addFourCases(
                qPrintable(QStringLiteral("dpr %1, %2")
                               .arg(QLatin1String(ratio.first))
                               .arg(format == QImage::Format_RGB32 ? "RGB32" : "ARGB32PM")),
                [=](QTestData &row) { row << dpr << format; });
    }
}

void TestPainting::previewAtEveryRatio()
{
    QFETCH(int, orientation);
    QFETCH(int, effect);
    QFETCH(qreal, dpr);
    QFETCH(QImage::Format, format);

    // The preview as the main window paints it, first with one blend and then with another over
    // it: bands kept inside the preview rectangle, then the 3-pixel frame.
    const PreviewGeometry g = mainLayout();
    const auto paint = [&](QImage &image, const std::array<int, 6> &channels, int o, int e) {
        PreviewRenderer renderer;
        BoxList boxes = renderer.render(g, channels, o, e);
        for (FilledBox &b : boxes) {
            b.x0 = std::clamp(b.x0, g.PreviewLeft, g.PreviewRight);
            b.x1 = std::clamp(b.x1, g.PreviewLeft, g.PreviewRight);
            b.y0 = std::clamp(b.y0, g.PreviewTop, g.PreviewBottom);
            b.y1 = std::clamp(b.y1, g.PreviewTop, g.PreviewBottom);
        }
        fillBoxes(image, boxes, twip96);
        tintwave::drawFrame(image, g.PreviewLeft, g.PreviewTop, g.PreviewRight, g.PreviewBottom, 3,
                            rgb(0, 0, 0), twip96);
    };
    const QSize device(int(std::lround(384 * dpr)), int(std::lround(353 * dpr)));
    QImage before(device, format);
    before.fill(QColor(1, 2, 3));
    before.setDevicePixelRatio(dpr);
    QImage image = before;
    // Morning Ocean, then the blend under test.
    paint(image, {225, 114, 162, 95, 108, 233}, -orientation, -effect);
    const std::array<int, 6> channels {62, 0, 123, 245, 15, 122};
    paint(image, channels, orientation, effect);

    const oracle::PreviewOracle o(channels, orientation, effect, exactRatio(dpr));
    const QRect preview(QPoint(o.left(), o.top()), QPoint(o.right() - 1, o.bottom() - 1));
    // The rectangle itself, all of it, and one pixel of the background around it.
    const QString mismatch = oracleMismatch(image, before, o, preview.adjusted(-1, -1, 1, 1));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestPainting::bandLineWritesPartsOfItself_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QRect>("part");
    for (const int orientation : {-1, 1}) {
        const char *name = orientation == -1 ? "rows" : "columns";
        QTest::addRow("%s, all", name) << orientation << QRect(0, 0, 125, 53);
        QTest::addRow("%s, a middle piece", name) << orientation << QRect(17, 9, 31, 23);
        QTest::addRow("%s, one pixel", name) << orientation << QRect(3, 4, 1, 1);
        QTest::addRow("%s, the last column", name) << orientation << QRect(124, 0, 1, 53);
        QTest::addRow("%s, the last row", name) << orientation << QRect(0, 52, 125, 1);
        QTest::addRow("%s, the top strip", name) << orientation << QRect(0, 0, 125, 2);
    }
}

void TestPainting::bandLineWritesPartsOfItself()
{
    QFETCH(int, orientation);
    QFETCH(QRect, part);

    // What the retained surface's paint event does with each rectangle to repaint: write that
    // part of the line into another image at another place. The part must look exactly as that
    // part of the whole, and pixels the blend leaves unpainted must stay as they were.
    const QSize device(125, 53);
    QImage whole = background(device, 1.0);
    const QImage before = whole;
    Tintwave(whole, twip96 * 1.25, 130, 75, 0, 255, 255, 100, orientation, 1);
    const double c[6] = {130, 75, 0, 255, 255, 100};
    const BandLine line = formBlendLine(device, 1.0, twip96 * 1.25, c, orientation, 1);
    QCOMPARE(line.size(), device);

    QImage target = background(QSize(200, 100), 1.0);
    const QImage targetBefore = target;
    const QPoint at(41, 27);
    line.write(target.bits() + at.y() * target.bytesPerLine() + at.x() * 4, target.bytesPerLine(),
               part);
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x) {
            const QPoint p = QPoint(x, y) - at + part.topLeft();
            if (part.contains(p)) {
                const bool painted = whole.pixel(p) != before.pixel(p);
                VERIFY_PIXEL(target.pixel(x, y)
                                 == (painted ? whole.pixel(p) : targetBefore.pixel(x, y)),
                             x, y);
            } else {
                VERIFY_PIXEL(target.pixel(x, y) == targetBefore.pixel(x, y), x, y);
            }
        }
}

void TestPainting::bandLineWithEveryStore_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<QSize>("device");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("pad"); // pixels at the end of each of the target's lines
    QTest::addColumn<QRect>("part"); // of the area, written

    const struct
    {
        QSize device;
        qreal dpr;
    } areas[] = {
        {{37, 23}, 1.0},
        {{130, 67}, 1.25},
        {{301, 150}, 1.0},
        // 1100 pixels are 16500 twips: more bands than the table holds.
        {{1100, 90}, 1.0},
        {{90, 1100}, 1.0},
    };
    for (const auto &a : areas) {
        for (const QImage::Format format :
             {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            const QRect whole(QPoint(0, 0), a.device);
            // An inner piece whose edges are odd and lie anywhere within a cache line.
            const QRect inner = whole.adjusted(3, 5, -4, -2);
            const struct
            {
                const char *name;
                int pad;
                QRect part;
            } targets[] = {
                {"whole, lines back to back", 0, whole},
                {"whole, padded lines", 3, whole},
                {"a piece, padded lines", 9, inner},
            };
            for (const auto &t : targets) {
                const QString prefix
                    = QStringLiteral("%1 x %2 at %3, %4, %5")
                          .arg(a.device.width())
                          .arg(a.device.height())
                          .arg(a.dpr)
                          .arg(format == QImage::Format_RGB32 ? "RGB32" : "ARGB32PM")
                          .arg(QLatin1String(t.name));
                addFourCases(qPrintable(prefix), [=](QTestData &row) {
                    row << a.device << a.dpr << format << t.pad << t.part;
                });
            }
        }
    }
}

void TestPainting::bandLineWithEveryStore()
{
    QFETCH(int, orientation);
    QFETCH(int, effect);
    QFETCH(QSize, device);
    QFETCH(qreal, dpr);
    QFETCH(QImage::Format, format);
    QFETCH(int, pad);
    QFETCH(QRect, part);

    // The line written with every store routine this processor runs, into an image over a buffer
    // of the test's own: lines `pad` pixels longer than the image, the first pixel one pixel past
    // a 64-byte boundary, and where there is padding the part written a few pixels in from the
    // image's corner. Inside the part every pixel is the blend's, outside nothing changes.
    const double c[6] = {130, 75, 0, 255, 255, 100};
    const BandLine line = formBlendLine(device, dpr, twip96, c, orientation, effect);
    // One oracle for each area and case, shared by the rows that write it in other ways.
    static std::map<std::tuple<int, int, int, int, qreal>, std::unique_ptr<oracle::FormOracle>>
        oracles;
    std::unique_ptr<oracle::FormOracle> &shared
        = oracles[{orientation, effect, device.width(), device.height(), dpr}];
    if (!shared) {
        const oracle::Rational r = exactRatio(dpr);
        shared = std::make_unique<oracle::FormOracle>(oracle::Rational(device.width()) / r,
                                                      oracle::Rational(device.height()) / r,
                                                      channelsOf(c), orientation, effect, r);
    }
    const oracle::FormOracle &o = *shared;

    const QPoint at = pad == 0 ? QPoint(0, 0) : QPoint(5, 2);
    const QSize size = pad == 0 ? part.size() : part.size() + QSize(7, 3);
    const int perLine = size.width() + pad;
    std::vector<QRgb> storage(std::size_t(perLine) * std::size_t(size.height()) + 32);
    std::size_t first = 1;
    while ((reinterpret_cast<std::uintptr_t>(storage.data() + first - 1) & 63) != 0)
        ++first;
    QImage target(reinterpret_cast<uchar *>(storage.data() + first), size.width(), size.height(),
                  qsizetype(perLine) * 4, format);
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            target.setPixel(x, y, qRgb((x * 7) & 255, (y * 13) & 255, 201));
    const std::vector<QRgb> before = storage;

    // The portable path and the vector one's ordinary and streaming stores.
    const pixels::StoreMethod methods[] = {{false, false}, {true, false}, {true, true}};
    for (const pixels::StoreMethod storeMethod : methods) {
        if (storeMethod.vector && !pixels::VectorStoresBuilt)
            continue;
        storage = before;
        uchar *const corner
            = target.bits() + qsizetype(at.y()) * target.bytesPerLine() + qsizetype(at.x()) * 4;
        line.write(corner, target.bytesPerLine(), part, storeMethod);
        const QString method = QLatin1String(!storeMethod.vector         ? "portable"
                                                 : storeMethod.streaming ? "vector, streaming"
                                                                         : "vector");
        for (std::size_t i = 0; i < storage.size(); ++i) {
            const std::ptrdiff_t offset = std::ptrdiff_t(i) - std::ptrdiff_t(first);
            const int y = offset >= 0 ? int(offset / perLine) : -1;
            const int x = offset >= 0 ? int(offset % perLine) : -1;
            const QPoint p = QPoint(x, y) - at + part.topLeft();
            const bool inside = y >= 0 && y < size.height() && x < size.width() && part.contains(p);
            const bool good
                = inside ? o.accepts(p.x(), p.y(), storage[i], before[i]) : storage[i] == before[i];
            if (!good)
                QFAIL(qPrintable(
                    QStringLiteral("%1: target pixel %2, %3 (area pixel %4, %5) is %6, was %7, "
                                   "expected %8")
                        .arg(method)
                        .arg(x)
                        .arg(y)
                        .arg(p.x())
                        .arg(p.y())
                        .arg(storage[i], 8, 16)
                        .arg(before[i], 8, 16)
                        .arg(inside ? QString::fromStdString(o.at(p.x(), p.y()).describe())
                                    : QStringLiteral("no change"))));
        }
    }
}

void TestPainting::tintwavePastTheStreamingThreshold_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<QImage::Format>("format");
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        addFourCases(format == QImage::Format_RGB32 ? "RGB32" : "ARGB32PM",
                     [=](QTestData &row) { row << format; });
}

void TestPainting::tintwavePastTheStreamingThreshold()
{
    QFETCH(int, orientation);
    QFETCH(int, effect);
    QFETCH(QImage::Format, format);

    // An image just larger than the size from which the routine streams its stores past the
    // caches, odd in both directions: every pixel as the blend's rules say.
    const std::size_t threshold = pixels::StreamingThreshold;
    const int width = 2051;
    const int height = int(threshold / 4 / std::size_t(width)) | 1;
    QImage image(width, height + 2, format);
    QVERIFY(std::size_t(image.sizeInBytes()) >= threshold);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *const row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgb(x & 255, y & 255, 201);
    }
    const double c[6] = {130, 75, 0, 255, 255, 100};
    Tintwave(image, twip96, c[0], c[1], c[2], c[3], c[4], c[5], orientation, effect);
    const oracle::FormOracle o(oracle::Rational(image.width()), oracle::Rational(image.height()),
                               channelsOf(c), orientation, effect);
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *const row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (!o.accepts(x, y, row[x], qRgb(x & 255, y & 255, 201)))
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is %3, expected %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(row[x], 8, 16)
                                     .arg(QString::fromStdString(o.at(x, y).describe()))));
    }
}

QTEST_MAIN(TestPainting)
#include "tst_painting.moc"
