// Box lists on images: the pixels of fillBoxes against QPainter and against the pixel rule, the
// preview's frame, and the preview's bands inside it at every pixel ratio, checked pixel by pixel
// against the tests' own exact judge of a blend.
#include "PaintingChecks.h"

using namespace tintwave;
using namespace tintwave::paintchecks;

class TestBoxPainting : public QObject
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
    void previewAtEveryRatio_data();
    void previewAtEveryRatio();
};

void TestBoxPainting::fillBoxesMatchesQPainter_data()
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

void TestBoxPainting::fillBoxesMatchesQPainter()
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

void TestBoxPainting::otherFormatsGoThroughACopy()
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

void TestBoxPainting::drawFrame_data()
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

void TestBoxPainting::drawFrame()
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

void TestBoxPainting::previewInsideFrameIsAllBands_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<qreal>("dpr");
    for (const qreal dpr : {1.0, 2.0})
        addFourCases(qPrintable(QStringLiteral("dpr %1").arg(dpr)),
                     [dpr](QTestData &row) { row << dpr; });
}

void TestBoxPainting::previewInsideFrameIsAllBands()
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

void TestBoxPainting::previewAtEveryRatio_data()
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

void TestBoxPainting::previewAtEveryRatio()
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

QTEST_MAIN(TestBoxPainting)
#include "tst_boxpainting.moc"
