// The preview painter: the bands of the four cases and the frame on images of several pixel
// ratios and formats, at places where band edges lie exactly on pixel centres, and over earlier
// paintings; every pixel judged by the tests' own exact judge of the preview.
#include "BlendOracle.h"
#include "PreviewPainter.h"
#include "PreviewRenderer.h"

#include <QPainter>
#include <QTest>

#include <cmath>

using namespace tintwave;

Q_DECLARE_METATYPE(QImage::Format)

namespace {

// Top red, green, blue, then bottom red, green, blue.
using Channels = std::array<int, 6>;

constexpr double twip96 = 1.0 / 15; // logical pixels per twip at 96 dpi

// A pixel ratio as the exact fraction the double holds (Qt hands out ratios with 16 bits of
// fraction: "1.1" is 72089 / 65536, "1.33" is 87163 / 65536).
oracle::Rational exactRatio(double dpr)
{
    for (int bits = 0; bits <= 40; ++bits) {
        const double scaled = std::ldexp(dpr, bits);
        if (scaled == std::floor(scaled))
            return oracle::Rational(oracle::Int((long long)scaled), oracle::Int(1) << bits);
    }
    oracle::Rational::fail("a ratio with too many bits of fraction");
}

// A background that no band of the test colours matches (blue 201 never occurs in them), so that
// a pixel left unpainted where a band belongs cannot pass for the band.
QImage background(QSize device, qreal dpr, QImage::Format format)
{
    QImage pattern(device, QImage::Format_RGB32);
    for (int y = 0; y < pattern.height(); ++y) {
        QRgb *const line = reinterpret_cast<QRgb *>(pattern.scanLine(y));
        for (int x = 0; x < pattern.width(); ++x)
            line[x] = qRgb((x * 7) & 255, (y * 13) & 255, 201);
    }
    QImage image = pattern.convertToFormat(format);
    image.setDevicePixelRatio(dpr);
    return image;
}

// The first pixel of the whole image that the judge does not allow, described; empty when there
// is none. A pixel the blend leaves unpainted must show what `before` shows there.
QString mismatch(const QImage &image, const QImage &before, const oracle::PreviewOracle &o)
{
    const QImage actual = image.convertToFormat(QImage::Format_RGB32);
    const QImage was = before.convertToFormat(QImage::Format_RGB32);
    int bad = 0;
    QString first;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x) {
            const auto pixel = std::uint32_t(actual.pixel(x, y));
            if (o.accepts(x, y, pixel, std::uint32_t(was.pixel(x, y))))
                continue;
            if (bad++ == 0)
                first = QStringLiteral("pixel %1, %2 is %3, expected %4")
                            .arg(x)
                            .arg(y)
                            .arg(QString::fromStdString(
                                oracle::toString(oracle::Rgb::fromArgb(pixel))))
                            .arg(QString::fromStdString(o.at(x, y).describe()));
        }
    return bad ? QStringLiteral("%1 pixels differ; the first: %2").arg(bad).arg(first) : QString();
}

// One preview: its frame shape in twips, and the renderer and painter the main window keeps.
struct Preview
{
    double left, top, width, height;
    PreviewRenderer renderer;
    PreviewPainter painter;

    void paint(QImage &image, const Channels &channels, int orientation, int effect)
    {
        for (int i = 0; i < 6; ++i)
            renderer.setChannel(i / 3, i % 3, channels[std::size_t(i)]);
        const PreviewGeometry g = MeasurePreview(left, top, width, height);
        painter.paint(image, twip96, renderer.build(g, orientation), renderer.bands, orientation,
                      effect, 3, rgb(0, 0, 0));
    }
    oracle::PreviewOracle expected(const Channels &channels, int orientation, int effect,
                                   double dpr) const
    {
        const auto exact = [](double v) {
            return oracle::Rational::fromDecimal(std::to_string(v));
        };
        return oracle::PreviewOracle(
            oracle::channelsOf(channels), orientation, effect, exactRatio(dpr), 96,
            oracle::previewArea(exact(left), exact(top), exact(width), exact(height)));
    }
    // The image the preview lies in, with `margin` device pixels to spare beyond its far corner
    // (a negative margin cuts the preview off).
    QSize deviceSize(double dpr, int margin) const
    {
        return QSize(int(std::ceil((left + width) * twip96 * dpr)) + margin,
                     int(std::ceil((top + height) * twip96 * dpr)) + margin);
    }
};

const Channels startColours {130, 75, 0, 255, 255, 100};
// Black to white in red and green: steps of exactly 2.5 over 102 rows, so band values fall on
// halves.
const Channels blackToWhite {0, 0, 0, 255, 255, 0};
// Red falls, green stays, blue rises.
const Channels mixed {200, 60, 0, 0, 60, 90};

} // namespace

class TestPreviewPainter : public QObject
{
    Q_OBJECT

private slots:
    void bandsAndFrame_data();
    void bandsAndFrame();
    void overEarlierPaintings_data();
    void overEarlierPaintings();
};

void TestPreviewPainter::bandsAndFrame_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("dpr");
    QTest::addColumn<int>("margin");
    QTest::addColumn<QImage::Format>("format");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<Channels>("channels");

    struct Place
    {
        const char *name;
        double left, top, width, height, dpr;
    };
    // Where band edges meet pixel centres: at a ratio of 1.25 a pixel is 12 twips, so 12-twip
    // columns starting at 2886 have every edge on a centre, and 18-twip rows from 1242 every
    // second one; at 1.5 (10 twips a pixel) every fifth edge of the main layout's rows; at 2.5
    // (6 twips) every row and column edge of the main layout, whose 7.5-pixel frame is a half.
    const Place places[] = {
        {"main layout, 1", 2895, 1245, 2790, 1845, 1.0},
        {"main layout, 1.1", 2895, 1245, 2790, 1845, 72089 / 65536.0},
        {"main layout, 1.25", 2895, 1245, 2790, 1845, 1.25},
        {"main layout, 1.33", 2895, 1245, 2790, 1845, 87163 / 65536.0},
        {"main layout, 1.5", 2895, 1245, 2790, 1845, 1.5},
        {"main layout, 1.75", 2895, 1245, 2790, 1845, 1.75},
        {"main layout, 2", 2895, 1245, 2790, 1845, 2.0},
        {"main layout, 2.5", 2895, 1245, 2790, 1845, 2.5},
        {"edges on centres, 1.25", 2886, 1242, 2784, 1836, 1.25},
        {"edges on centres, 1.5", 2895, 1245, 2784, 1845, 1.5},
        {"small, odd bands, 1.75", 37, 41, 427.5, 201, 1.75},
    };
    const struct
    {
        const char *name;
        int orientation, effect;
    } cases[] = {{"vertical mirrored", -1, 1},
                 {"horizontal mirrored", 1, 1},
                 {"vertical linear", -1, -1},
                 {"horizontal linear", 1, -1}};
    for (const Place &p : places)
        for (const auto &c : cases)
            QTest::addRow("%s, %s", p.name, c.name)
                << p.left << p.top << p.width << p.height << p.dpr << 4 << QImage::Format_RGB32
                << c.orientation << c.effect << (c.effect == 1 ? blackToWhite : mixed);
    // Other formats, and images that end inside the preview.
    for (const auto &c : cases) {
        QTest::addRow("premultiplied, 1.5, %s", c.name)
            << 2895.0 << 1245.0 << 2790.0 << 1845.0 << 1.5 << 2
            << QImage::Format_ARGB32_Premultiplied << c.orientation << c.effect << startColours;
        QTest::addRow("24-bit image, 1.25, %s", c.name)
            << 2895.0 << 1245.0 << 2790.0 << 1845.0 << 1.25 << 2 << QImage::Format_RGB888
            << c.orientation << c.effect << startColours;
        QTest::addRow("image cut inside the preview, 1.1, %s", c.name)
            << 2895.0 << 1245.0 << 2790.0 << 1845.0 << 72089 / 65536.0 << -60
            << QImage::Format_RGB32 << c.orientation << c.effect << startColours;
    }
    QTest::newRow("image ending inside the frame, 2, vertical linear")
        << 2895.0 << 1245.0 << 2790.0 << 1845.0 << 2.0 << -3 << QImage::Format_RGB32 << -1 << -1
        << mixed;
    QTest::newRow("image ending inside the frame, 2, horizontal linear")
        << 2895.0 << 1245.0 << 2790.0 << 1845.0 << 2.0 << -3 << QImage::Format_RGB32 << 1 << -1
        << mixed;
    QTest::newRow("too small for anything inside the frame")
        << 2895.0 << 1245.0 << 60.0 << 80.0 << 1.0 << 3 << QImage::Format_RGB32 << 1 << -1 << mixed;
}

void TestPreviewPainter::bandsAndFrame()
{
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(double, dpr);
    QFETCH(int, margin);
    QFETCH(QImage::Format, format);
    QFETCH(Channels, channels);

    QFETCH(int, orientation);
    QFETCH(int, effect);

    Preview preview {left, top, width, height, {}, {}};
    QImage image = background(preview.deviceSize(dpr, margin), dpr, format);
    const QImage before = image;
    preview.paint(image, channels, orientation, effect);
    QCOMPARE(image.format(), format);
    const QString wrong
        = mismatch(image, before, preview.expected(channels, orientation, effect, dpr));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestPreviewPainter::overEarlierPaintings_data()
{
    QTest::addColumn<double>("dpr");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    for (const double dpr : {1.0, 1.25, 87163 / 65536.0, 2.5})
        for (const int orientation : {-1, 1})
            for (const int effect : {1, -1})
                QTest::addRow("%g, %s %s", dpr, orientation == 1 ? "horizontal" : "vertical",
                              effect == 1 ? "mirrored" : "linear")
                    << dpr << orientation << effect;
}

// The painter as the main window uses it, one call after the other on the same image: the bands
// of each call over what the last one left, where a new blend leaves a strip unpainted the old
// blend still there, and the frame back after something else has written over the preview.
void TestPreviewPainter::overEarlierPaintings()
{
    QFETCH(double, dpr);
    QFETCH(int, orientation);
    QFETCH(int, effect);

    Preview preview {2895, 1245, 2790, 1845, {}, {}};
    QImage image = background(preview.deviceSize(dpr, 4), dpr, QImage::Format_RGB32);
    const auto check = [&](const QImage &before, const Channels &channels) {
        return mismatch(image, before, preview.expected(channels, orientation, effect, dpr));
    };

    // The other orientation and effect first, then the blend under test in two colourings.
    preview.paint(image, startColours, -orientation, -effect);
    QImage before = image;
    preview.paint(image, blackToWhite, orientation, effect);
    QString wrong = check(before, blackToWhite);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    before = image;
    preview.paint(image, mixed, orientation, effect);
    QVERIFY(!preview.painter.drewFrame()); // nothing wrote over it
    wrong = check(before, mixed);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // Something else paints over the preview, frame and all; the next call draws the frame again.
    {
        QPainter painter(&image);
        painter.fillRect(QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()),
                         QColor(10, 250, 201));
    }
    before = image;
    preview.paint(image, startColours, orientation, effect);
    QVERIFY(preview.painter.drewFrame());
    wrong = check(before, startColours);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

    // A copy of the image shares its pixels: painting writes into the image alone, and the copy
    // keeps what it showed.
    const QImage kept = image;
    before = image;
    preview.paint(image, mixed, orientation, effect);
    wrong = check(before, mixed);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    wrong = mismatch(kept, kept, preview.expected(startColours, orientation, effect, dpr));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

QTEST_MAIN(TestPreviewPainter)
#include "tst_previewpainter.moc"
