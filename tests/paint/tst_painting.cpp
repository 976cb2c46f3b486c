// Box lists on images: the pixels of fillBoxes against QPainter, the preview's frame, and the
// form routine's bands at several window sizes and pixel ratios.
#include "BoxPainter.h"
#include "FormBlend.h"
#include "PreviewRenderer.h"
#include "Tintwave.h"

#include <QPainter>
#include <QTest>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <set>

using namespace tintwave;

Q_DECLARE_METATYPE(tintwave::BoxList)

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
};

void TestPainting::fillBoxesMatchesQPainter_data()
{
    QTest::addColumn<BoxList>("boxes");
    QTest::addColumn<QSize>("size"); // logical pixels
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<double>("pixelsPerTwip");

    PreviewRenderer renderer;
    const PreviewGeometry g = mainLayout();
    const BoxList previewColumns = renderer.render(g, {0, 0, 0, 255, 255, 255}, 1, 1);
    const BoxList previewRows = renderer.render(g, {0, 0, 0, 255, 255, 255}, -1, 1);
    for (const qreal dpr : {1.0, 1.5, 2.0}) {
        QTest::addRow("preview columns, dpr %g", dpr)
            << previewColumns << QSize(400, 220) << dpr << twip96;
        QTest::addRow("preview rows, dpr %g", dpr)
            << previewRows << QSize(400, 220) << dpr << twip96;
        QTest::addRow("form columns, dpr %g", dpr)
            << formBlendBoxes(317 * 15, 93 * 15, startColours, 1, -1) << QSize(317, 93) << dpr
            << twip96;
        QTest::addRow("form rows, dpr %g", dpr)
            << formBlendBoxes(317 * 15, 93 * 15, startColours, -1, 1) << QSize(317, 93) << dpr
            << twip96;
    }
    QTest::newRow("120 dpi form columns") << formBlendBoxes(250 * 12, 60 * 12, startColours, 1, 1)
                                          << QSize(250, 60) << 1.0 << 120 / 1440.0;
    // One twip per pixel: edges on exact halves round up, as QPainter rounds them.
    QTest::newRow("half-pixel edges") << BoxList {{0.5, 0.5, 2.5, 3.5, rgb(1, 2, 3)},
                                                  {2.5, 1.5, 7.5, 2.5, rgb(4, 5, 6)},
                                                  {5.4999, 4.5001, 5.5, 6.5, rgb(7, 8, 9)}}
                                      << QSize(10, 8) << 1.0 << 1.0;
    QTest::newRow("corners swapped")
        << BoxList {{7.2, 6.6, 1.4, 0.2, rgb(50, 60, 70)}} << QSize(10, 8) << 1.0 << 1.0;
    QTest::newRow("partly and wholly outside") << BoxList {{-5, -5, 3, 3, rgb(1, 1, 1)},
                                                           {8, 6, 50, 50, rgb(2, 2, 2)},
                                                           {-9, 2, -1, 4, rgb(3, 3, 3)},
                                                           {20, 0, 30, 8, rgb(4, 4, 4)},
                                                           {-1e4, 7, 1e4, 1e4, rgb(5, 5, 5)}}
                                               << QSize(10, 8) << 1.0 << 1.0;
    // Boxes sharing their scan lines, with gaps whose background must survive on every line.
    QTest::newRow("full-height columns with gaps")
        << columnsOf({{2, 5}, {10, 12}, {11, 20}, {25, 26}}, 0, 10) << QSize(30, 10) << 1.0 << 1.0;
    QTest::newRow("columns clipped above and below")
        << columnsOf({{0, 4}, {3, 9}, {9, 30}}, -5, 100) << QSize(30, 10) << 1.0 << 1.0;
    QTest::newRow("columns sharing part of the height")
        << columnsOf({{1, 4}, {3, 9}, {12, 29}}, 2.4, 7.6) << QSize(30, 10) << 1.0 << 1.0;
    QTest::newRow("empty boxes among columns")
        << columnsOf({{1, 4}, {6, 6.2}, {4, 4}, {5, 9}}, 0, 10) << QSize(30, 10) << 1.0 << 1.0;
    BoxList mixed = columnsOf({{1, 4}, {3, 9}, {12, 29}}, 0, 10);
    mixed.push_back({0, 3, 30, 5, rgb(90, 90, 90)});
    mixed.push_back({2, 0, 3, 10, rgb(91, 91, 91)});
    QTest::newRow("columns and a row") << mixed << QSize(30, 10) << 1.0 << 1.0;
    QTest::newRow("random boxes") << randomBoxes(7, 200, 100) << QSize(80, 60) << 1.0 << 0.73;
    QTest::newRow("random boxes, dpr 2")
        << randomBoxes(11, 200, 100) << QSize(80, 60) << 2.0 << 0.73;
    QTest::newRow("no boxes") << BoxList {} << QSize(10, 8) << 1.0 << 1.0;
}

void TestPainting::fillBoxesMatchesQPainter()
{
    QFETCH(BoxList, boxes);
    QFETCH(QSize, size);
    QFETCH(qreal, dpr);
    QFETCH(double, pixelsPerTwip);

    const QImage before = background(size, dpr);
    const QImage expected = paintedByQPainter(before, boxes, pixelsPerTwip);
    QCOMPARE(expected != before, !boxes.empty());

    QImage fast = before;
    fillBoxes(fast, boxes, pixelsPerTwip);
    QCOMPARE(fast, expected);
    QImage oneByOne = before;
    fillBoxesOneByOne(oneByOne, boxes, pixelsPerTwip);
    QCOMPARE(oneByOne, expected);
    QCOMPARE(before, background(size, dpr)); // a shared image is copied, not painted through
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

QTEST_MAIN(TestPainting)
#include "tst_painting.moc"
