// The rounding rule, the preview measurement and the band table.
#include "BandTable.h"
#include "PreviewGeometry.h"
#include "Rounding.h"

#include <QTest>

#include <climits>
#include <cmath>
#include <limits>

using namespace tintwave;

class TestBlendMath : public QObject
{
    Q_OBJECT

private slots:
    void roundHalfEven_data();
    void roundHalfEven();
    void measurePreview_data();
    void measurePreview();
    void bandTableSteps_data();
    void bandTableSteps();
    void bandTableClampsBelowZeroOnly_data();
    void bandTableClampsBelowZeroOnly();
    void bandTableWritesOnlyItsBands();
    void bandTableCountClamped_data();
    void bandTableCountClamped();
};

void TestBlendMath::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");

    constexpr double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("2.5 to even 2") << 2.5 << 2;
    QTest::newRow("3.5 to even 4") << 3.5 << 4;
    QTest::newRow("0.5 to 0") << 0.5 << 0;
    QTest::newRow("1.5 to 2") << 1.5 << 2;
    QTest::newRow("-0.5 to 0") << -0.5 << 0;
    QTest::newRow("-1.5 to -2") << -1.5 << -2;
    QTest::newRow("-2.5 to -2") << -2.5 << -2;
    QTest::newRow("7.6 up") << 7.6 << 8;
    QTest::newRow("7.4 down") << 7.4 << 7;
    QTest::newRow("253.9 (last linear band)") << 253.9 << 254;
    QTest::newRow("252.5 (fold of 0..255 over 102)") << 252.5 << 252;
    QTest::newRow("just below a half") << 0.49999999999999994 << 0;
    QTest::newRow("largest int") << double(INT_MAX) << INT_MAX;
    QTest::newRow("half below INT_MAX") << 2147483646.5 << 2147483646;
    QTest::newRow("half above INT_MAX saturates") << 2147483647.5 << INT_MAX;
    QTest::newRow("smallest int") << double(INT_MIN) << INT_MIN;
    QTest::newRow("half below INT_MIN to even") << -2147483648.5 << INT_MIN;
    QTest::newRow("huge") << 1e300 << INT_MAX;
    QTest::newRow("huge negative") << -1e300 << INT_MIN;
    QTest::newRow("infinity") << inf << INT_MAX;
    QTest::newRow("minus infinity") << -inf << INT_MIN;
    QTest::newRow("NaN") << std::nan("") << 0;
}

void TestBlendMath::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(tintwave::roundHalfEven(value), expected);
}

void TestBlendMath::measurePreview_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<double>("columnWidth");
    QTest::addColumn<int>("rowHeight");

    QTest::newRow("main window layout")
        << 2895.0 << 1245.0 << 2790.0 << 1845.0 << 232 << 102 << 2790.0 / 232 << 18;
    QTest::newRow("exact multiples") << 0.0 << 0.0 << 24.0 << 36.0 << 2 << 2 << 12.0 << 18;
    QTest::newRow("smaller than one band") << 10.0 << 20.0 << 11.0 << 17.0 << 1 << 1 << 11.0 << 17;
    QTest::newRow("empty") << 10.0 << 20.0 << 0.0 << 0.0 << 1 << 1 << 0.0 << 0;
    QTest::newRow("negative size") << 0.0 << 0.0 << -50.0 << -50.0 << 1 << 1 << -50.0 << -50;
    // 37 / 2 = 18.5 goes to 18, 39 / 2 = 19.5 to 20.
    QTest::newRow("row height half to even, down")
        << 0.0 << 0.0 << 12.0 << 37.0 << 1 << 2 << 12.0 << 18;
    QTest::newRow("row height half to even, up")
        << 0.0 << 0.0 << 12.0 << 39.0 << 1 << 2 << 12.0 << 20;
    QTest::newRow("counts saturate")
        << 0.0 << 0.0 << 1e300 << 1e300 << INT_MAX << INT_MAX << 1e300 / INT_MAX << INT_MAX;
}

void TestBlendMath::measurePreview()
{
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(double, width);
    QFETCH(double, height);

    const PreviewGeometry g = MeasurePreview(left, top, width, height);
    QCOMPARE(g.PreviewLeft, left);
    QCOMPARE(g.PreviewTop, top);
    QCOMPARE(g.PreviewWidth, width);
    QCOMPARE(g.PreviewHeight, height);
    QCOMPARE(g.PreviewRight, left + width);
    QCOMPARE(g.PreviewBottom, top + height);
    QTEST(g.ColumnCount, "columns");
    QTEST(g.RowCount, "rows");
    QTEST(g.ColumnWidth, "columnWidth");
    QTEST(g.RowHeight, "rowHeight");
}

void TestBlendMath::bandTableSteps_data()
{
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("expected");

    // 0 to 255 over 232 columns: band 232 is 255 * 231 / 232 = 253.9, never the bottom colour.
    QTest::newRow("rising, band 1 is the top") << 0.0 << 255.0 << 232 << 1 << 0;
    QTest::newRow("rising, last band short of the bottom") << 0.0 << 255.0 << 232 << 232 << 254;
    // 0 to 255 over 102 rows: a step of exactly 2.5.
    QTest::newRow("step 2.5, band 2 = 2.5") << 0.0 << 255.0 << 102 << 2 << 2;
    QTest::newRow("step 2.5, band 4 = 7.5") << 0.0 << 255.0 << 102 << 4 << 8;
    QTest::newRow("step 2.5, band 102 = 252.5") << 0.0 << 255.0 << 102 << 102 << 252;
    QTest::newRow("falling, last band above the bottom") << 255.0 << 0.0 << 232 << 232 << 1;
    QTest::newRow("falling by one, last band") << 1.0 << 0.0 << 232 << 232 << 0;
    QTest::newRow("equal, first band") << 130.0 << 130.0 << 232 << 1 << 130;
    QTest::newRow("equal, last band") << 130.0 << 130.0 << 232 << 232 << 130;
    QTest::newRow("single band") << 40.0 << 200.0 << 1 << 1 << 40;
}

void TestBlendMath::bandTableSteps()
{
    QFETCH(double, top);
    QFETCH(double, bottom);
    QFETCH(int, n);
    QFETCH(int, k);
    QFETCH(int, expected);

    // The same values in all three channels; each channel must come out alike.
    BoxValues box;
    box.BoxRed = {top, bottom, 0};
    box.BoxGreen = {top, bottom, 0};
    box.BoxBlue = {top, bottom, 0};
    PreviewBandTable table;
    buildBandTable(box, table, n);

    const double step = top != bottom ? (bottom - top) / n : 0.0;
    QCOMPARE(box.BoxRed[2], step);
    QCOMPARE(box.BoxGreen[2], step);
    QCOMPARE(box.BoxBlue[2], step);
    QCOMPARE(table.colour(k), rgb(expected, expected, expected));
    for (int band = 1; band <= n; ++band)
        QVERIFY2(table.BandRed[std::size_t(band)] >= 0, qPrintable(QString::number(band)));
}

void TestBlendMath::bandTableClampsBelowZeroOnly_data()
{
    // The channel that falls below 0; the next one (red after blue) rises past 255, the third
    // stays flat.
    QTest::addColumn<int>("falling");
    QTest::newRow("red falls, green rises") << 0;
    QTest::newRow("green falls, blue rises") << 1;
    QTest::newRow("blue falls, red rises") << 2;
}

void TestBlendMath::bandTableClampsBelowZeroOnly()
{
    // Entries beyond 0..255 never come from the editors, but the rule is: a band below 0 becomes
    // 0, and there is no upper clamp in the table (the colour itself cannot go past 255).
    QFETCH(int, falling);
    const int rising = (falling + 1) % 3;
    const int flat = (falling + 2) % 3;
    BoxValues box;
    const auto boxOf = [&box](int c) -> std::array<double, 3> & {
        return c == 0 ? box.BoxRed : c == 1 ? box.BoxGreen : box.BoxBlue;
    };
    boxOf(falling) = {10, -300, 0};
    boxOf(rising) = {250, 400, 0};
    boxOf(flat) = {7, 7, 0};
    PreviewBandTable table;
    buildBandTable(box, table, 31);
    const auto bands = [&table](int c) {
        return c == 0 ? table.BandRed : c == 1 ? table.BandGreen : table.BandBlue;
    };

    // Falling by 310 / 31 = 10 a band: 10, then 0 at band 2 (0 is not below 0), then held at 0.
    QCOMPARE(bands(falling)[1], 10.0);
    for (std::size_t k = 2; k <= 31; ++k)
        QCOMPARE(bands(falling)[k], 0.0);
    // Rising by 150 / 31 a band, past 255 from band 3 on, and kept so.
    QCOMPARE(bands(rising)[31], 250 + 30 * (150.0 / 31));
    QVERIFY(bands(rising)[31] > 255);
    QCOMPARE(bands(flat)[31], 7.0);
    int channels[3] = {};
    channels[falling] = 0;
    channels[rising] = 255;
    channels[flat] = 7;
    QCOMPARE(table.colour(31), rgb(channels[0], channels[1], channels[2]));
}

void TestBlendMath::bandTableWritesOnlyItsBands()
{
    BoxValues box;
    box.BoxRed = {0, 200, 0};
    box.BoxGreen = {0, 200, 0};
    box.BoxBlue = {0, 200, 0};
    FormBandTable table;
    buildBandTable(box, table, 20);
    const double band15 = table.BandRed[15];

    box.BoxRed = {100, 100, 0};
    buildBandTable(box, table, 10);
    QCOMPARE(table.BandRed[10], 100.0);
    QCOMPARE(table.BandRed[15], band15);
}

void TestBlendMath::bandTableCountClamped_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("used");

    QTest::newRow("zero") << 0 << 1;
    QTest::newRow("negative") << -5 << 1;
    QTest::newRow("capacity") << 301 << 301;
    QTest::newRow("beyond capacity") << 5000 << 301;
    QTest::newRow("INT_MAX") << INT_MAX << 301;
}

void TestBlendMath::bandTableCountClamped()
{
    QFETCH(int, n);
    QFETCH(int, used);

    BoxValues box;
    box.BoxRed = {0, 255, 0};
    box.BoxGreen = {17, 17, 0};
    box.BoxBlue = {255, 0, 0};
    PreviewBandTable table;
    buildBandTable(box, table, n);

    // The step is measured over the bands actually built, and nothing spills past the table:
    // an overrun of the red bands would land in the green ones.
    QCOMPARE(box.BoxRed[2], 255.0 / used);
    QCOMPARE(table.BandRed[1], 0.0);
    QCOMPARE(table.BandGreen[1], 17.0);
    for (std::size_t k = 1; k <= std::size_t(used); ++k)
        QCOMPARE(table.BandGreen[k], 17.0);
    QCOMPARE(table.colour(PreviewBandTable::capacity + 1000),
             table.colour(PreviewBandTable::capacity));
}

QTEST_APPLESS_MAIN(TestBlendMath)
#include "tst_blendmath.moc"
