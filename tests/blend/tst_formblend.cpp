// The boxes of the form blend routine: band counts and sizes, the extra first box, and windows
// too big for the band table.
#include "FormBlend.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace tintwave;

namespace {

constexpr double blackToWhite[6] = {0, 0, 0, 255, 255, 255};
constexpr double startColours[6] = {130, 75, 0, 255, 255, 100};

// Band colour k of 0..255 over n bands, as a grey.
ColourValue grey(int k, int n)
{
    const int v = int(std::nearbyint((k - 1) * 255.0 / n));
    return rgb(v, v, v);
}

// True when `actual` is `expected` up to the rounding of corners near `magnitude` to single
// precision (a step of magnitude * 2^-23 at most, on each of a band's two corners).
bool nearSingle(double actual, double expected, double magnitude)
{
    return std::abs(actual - expected) <= 2 * std::ldexp(std::max(std::abs(magnitude), 1.0), -23);
}

// The span [from, to) that the boxes cover along the blend's direction; `gapless` false when
// they leave a gap wider than rounding error (k w + w and (k + 1) w may differ in the last bit,
// and then round to neighbouring singles).
struct Coverage
{
    double from = 0;
    double to = 0;
    bool gapless = true;
};

Coverage coverageOf(const BoxList &boxes, bool rows)
{
    std::vector<std::pair<double, double>> spans;
    for (const FilledBox &b : boxes)
        spans.emplace_back(rows ? b.y0 : b.x0, rows ? b.y1 : b.x1);
    std::sort(spans.begin(), spans.end());
    Coverage c;
    c.from = spans.front().first;
    c.to = spans.front().second;
    for (const auto &[from, to] : spans) {
        if (from > c.to + std::ldexp(std::abs(c.to), -22))
            c.gapless = false;
        c.to = std::max(c.to, to);
    }
    return c;
}

} // namespace

class TestFormBlend : public QObject
{
    Q_OBJECT

private slots:
    void sampleWindow3000Wide();
    void cornersAreSingles();
    void bandCountsAndSizes_data();
    void bandCountsAndSizes();
    void firstBoxOfHorizontalBlends_data();
    void firstBoxOfHorizontalBlends();
    void linearVerticalLeavesTopStrip();
    void equalColoursFillTheArea_data();
    void equalColoursFillTheArea();
    void beyondTableLimit_data();
    void beyondTableLimit();
    void otherSettingValues_data();
    void otherSettingValues();
};

void TestFormBlend::sampleWindow3000Wide()
{
    // C = 300, w = 10, HC = 150; column 150 is painted twice, the second time in band colour 300.
    const BoxList boxes = formBlendBoxes(3000, 2000, blackToWhite, 1, 1);
    QCOMPARE(boxes.size(), std::size_t(1 + 150 + 149));
    QCOMPARE(boxes[0], (FilledBox {0, 0, 20, 2000, grey(2, 300)}));
    QCOMPARE(boxes[1], (FilledBox {10, 0, 20, 2000, grey(2, 300)}));
    QCOMPARE(boxes[150], (FilledBox {1500, 0, 1510, 2000, grey(300, 300)}));
    QCOMPARE(boxes[151], (FilledBox {1500, 0, 1510, 2000, grey(300, 300)}));
    QCOMPARE(boxes[152], (FilledBox {1510, 0, 1520, 2000, grey(298, 300)}));
    QCOMPARE(boxes.back(), (FilledBox {2980, 0, 2990, 2000, grey(4, 300)}));
    QCOMPARE(grey(300, 300), rgb(254, 254, 254));

    const BoxList linear = formBlendBoxes(3000, 2000, blackToWhite, 1, -1);
    QCOMPARE(linear.size(), std::size_t(1 + 300));
    QCOMPARE(linear[1], (FilledBox {10, 0, 20, 2000, rgb(0, 0, 0)}));
    // The last band reaches one band beyond the right edge.
    QCOMPARE(linear.back(), (FilledBox {3000, 0, 3010, 2000, grey(300, 300)}));
}

void TestFormBlend::cornersAreSingles()
{
    // 10253 twips: C = 1025, w = 10253 / 1025. Column 853 runs from 853 w to 854 w, which is
    // 8542.499512... exactly and 8542.5 once it is a Single (the singles next to 8542.5 are
    // 1 / 1024 apart, and 854 w lies 0.00049 below it); at 96 dpi that edge is a pixel's half.
    const BoxList boxes = formBlendBoxes(10253, 300, startColours, 1, -1);
    QCOMPARE(boxes.size(), std::size_t(1 + 1025));
    QCOMPARE(boxes[853].x1, 8542.5);
    QCOMPARE(boxes[854].x0, 8542.5);
    // Every corner is a single, and the nearest single to the exact corner k w (854 w is
    // 8753062 / 1025).
    for (const FilledBox &b : boxes)
        for (const double v : {b.x0, b.y0, b.x1, b.y1})
            QCOMPARE(double(float(v)), v);
    QCOMPARE(boxes[1].x0, double(10253.0f / 1025.0f));
    QCOMPARE(boxes[0].x1, 20.0058536529541); // 2 w = 20.0058536585... as a single

    // Rows are whole twips below the table's limit, singles already: the same as in double.
    const BoxList rows = formBlendBoxes(300, 10253, startColours, -1, -1);
    QCOMPARE(rows[852].y0, 853.0 * 10);
}

void TestFormBlend::bandCountsAndSizes_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("count"); // boxes
    QTest::addColumn<double>("bandSize"); // w or h

    QTest::newRow("3000 wide, linear") << 3000.0 << 2000.0 << 1 << -1 << 301 << 10.0;
    QTest::newRow("3005 wide, w not rounded") << 3005.0 << 2000.0 << 1 << -1 << 301 << 3005 / 300.0;
    QTest::newRow("15 wide still 2 bands") << 15.0 << 2000.0 << 1 << -1 << 3 << 7.5;
    QTest::newRow("15 wide, mirrored") << 15.0 << 2000.0 << 1 << 1 << 2 << 7.5;
    QTest::newRow("no width") << 0.0 << 2000.0 << 1 << -1 << 3 << 0.0;
    QTest::newRow("5 high still 2 bands, h 2.5 to 2") << 3000.0 << 5.0 << -1 << -1 << 2 << 2.0;
    QTest::newRow("5 high, mirrored") << 3000.0 << 5.0 << -1 << 1 << 1 << 2.0;
    QTest::newRow("19 high, h 9.5 to 10") << 3000.0 << 19.0 << -1 << -1 << 2 << 10.0;
    QTest::newRow("29 high, h 14.5 to 14") << 3000.0 << 29.0 << -1 << -1 << 2 << 14.0;
    QTest::newRow("2005 high, h rounded") << 3000.0 << 2005.0 << -1 << -1 << 200 << 10.0;
    QTest::newRow("2005 high, mirrored") << 3000.0 << 2005.0 << -1 << 1 << 199 << 10.0;
    QTest::newRow("15019 high, the largest uncapped")
        << 3000.0 << 15019.0 << -1 << -1 << 1501 << 10.0;
    QTest::newRow("15020 high, capped") << 3000.0 << 15020.0 << -1 << -1 << 1501 << 15020 / 1501.0;
    QTest::newRow("15020 wide, capped") << 15020.0 << 300.0 << 1 << -1 << 1502 << 15020 / 1501.0;
    QTest::newRow("very wide, vertical blend unaffected")
        << 20000.0 << 300.0 << -1 << -1 << 30 << 10.0;
}

void TestFormBlend::bandCountsAndSizes()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(int, orientation);
    QFETCH(int, effect);

    const BoxList boxes = formBlendBoxes(width, height, startColours, orientation, effect);
    QTEST(int(boxes.size()), "count");
    QFETCH(double, bandSize);
    const FilledBox &band = boxes.back();
    const double size = orientation == 1 ? band.x1 - band.x0 : band.y1 - band.y0;
    QVERIFY2(nearSingle(size, bandSize, orientation == 1 ? band.x1 : band.y1),
             qPrintable(QString::number(size, 'g', 17)));
}

void TestFormBlend::firstBoxOfHorizontalBlends_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<ColourValue>("colour");

    // Linear: band colour 1, the top colour itself, so the left edge shows it.
    QTest::newRow("linear, band 1") << -1 << rgb(130, 75, 0);
    // Mirrored: band 2 = 130 + 125 / 300, 75 + 180 / 300, 100 / 300.
    QTest::newRow("mirrored, band 2") << 1 << rgb(130, 76, 0);
}

void TestFormBlend::firstBoxOfHorizontalBlends()
{
    QFETCH(int, effect);
    QFETCH(ColourValue, colour);

    // The box spans two columns from the left edge, under column 1, which begins at w.
    const BoxList boxes = formBlendBoxes(3000, 1234, startColours, 1, effect);
    QCOMPARE(boxes[0], (FilledBox {0, 0, 20, 1234, colour}));
    QCOMPARE(boxes[1].x0, 10.0);
    QCOMPARE(boxes[1].colour, colour);
}

void TestFormBlend::linearVerticalLeavesTopStrip()
{
    // No first box for vertical blends: nothing covers the top 10 units.
    const BoxList boxes = formBlendBoxes(3000, 2000, startColours, -1, -1);
    QCOMPARE(boxes.size(), std::size_t(200));
    for (const FilledBox &box : boxes) {
        QVERIFY(box.y0 >= 10);
        QCOMPARE(box.x0, 0.0);
        QCOMPARE(box.x1, 3000.0);
    }
    QCOMPARE(boxes.front(), (FilledBox {0, 10, 3000, 20, rgb(130, 75, 0)}));
    QCOMPARE(boxes.back().y1, 2010.0);
}

void TestFormBlend::equalColoursFillTheArea_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");

    // A 3000 x 2000 window: the strips left bare are the first row, or the last band or two of
    // the mirrored cases; the linear cases reach one band beyond the edge.
    QTest::newRow("mirrored vertical") << -1 << 1 << 10.0 << 1990.0;
    QTest::newRow("mirrored horizontal") << 1 << 1 << 0.0 << 2990.0;
    QTest::newRow("linear vertical") << -1 << -1 << 10.0 << 2010.0;
    QTest::newRow("linear horizontal") << 1 << -1 << 0.0 << 3010.0;
}

void TestFormBlend::equalColoursFillTheArea()
{
    QFETCH(int, orientation);
    QFETCH(int, effect);

    const double same[6] = {40, 90, 200, 40, 90, 200};
    const BoxList boxes = formBlendBoxes(3000, 2000, same, orientation, effect);
    for (const FilledBox &box : boxes)
        QCOMPARE(box.colour, rgb(40, 90, 200));
    const Coverage c = coverageOf(boxes, orientation == -1);
    QVERIFY(c.gapless);
    QTEST(c.from, "from");
    QTEST(c.to, "to");
}

void TestFormBlend::beyondTableLimit_data()
{
    QTest::addColumn<double>("size"); // width of a horizontal, height of a vertical blend
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");

    for (const int effect : {-1, 1}) {
        const char *const name = effect == 1 ? "mirrored" : "linear";
        QTest::addRow("%s, 15020 wide", name) << 15020.0 << 1 << effect;
        QTest::addRow("%s, 20000 wide", name) << 20000.0 << 1 << effect;
        QTest::addRow("%s, 1e6 wide", name) << 1e6 << 1 << effect;
        QTest::addRow("%s, 15020 high", name) << 15020.0 << -1 << effect;
        // Rounded to 13 units, 1501 rows would stop at 19526.
        QTest::addRow("%s, 20000 high", name) << 20000.0 << -1 << effect;
        QTest::addRow("%s, 32000 high", name) << 32000.0 << -1 << effect;
        QTest::addRow("%s, 1e6 high", name) << 1e6 << -1 << effect;
    }
}

void TestFormBlend::beyondTableLimit()
{
    QFETCH(double, size);
    QFETCH(int, orientation);
    QFETCH(int, effect);

    // The other side is an ordinary 3000 units.
    const bool rows = orientation == -1;
    const BoxList boxes
        = formBlendBoxes(rows ? 3000 : size, rows ? size : 3000, blackToWhite, orientation, effect);
    const double band = size / FormBandLimit;
    const bool mirrored = effect == 1;
    const int extra = rows ? 0 : 1;
    const int half = FormBandLimit / 2;
    QCOMPARE(int(boxes.size()),
             extra + (mirrored ? half + (FormBandLimit - 2 - half + 1) : FormBandLimit));
    for (std::size_t i = std::size_t(extra); i < boxes.size(); ++i) {
        const FilledBox &b = boxes[i];
        QVERIFY(nearSingle(rows ? b.y1 - b.y0 : b.x1 - b.x0, band, rows ? b.y1 : b.x1));
    }

    // As in a smaller window: the top colour first, the bottom colour at the far edge (linear)
    // or at the middle (mirrored), and the bands reach the far edge but for the mirrored
    // blend's last band or two.
    const Coverage c = coverageOf(boxes, rows);
    QVERIFY(c.gapless);
    QVERIFY(nearSingle(c.from, rows ? band : 0.0, band));
    QCOMPARE(boxes.front().colour, grey(mirrored ? 2 : 1, FormBandLimit));
    if (mirrored) {
        QVERIFY(nearSingle(c.to, (FormBandLimit - 1) * band, c.to));
        const FilledBox &fold = boxes[std::size_t(extra + half)];
        QCOMPARE(fold.colour, grey(FormBandLimit, FormBandLimit));
        const double middle = rows ? (fold.y0 + fold.y1) / 2 : (fold.x0 + fold.x1) / 2;
        QVERIFY2(std::abs(middle - size / 2) <= band, qPrintable(QString::number(middle)));
    } else {
        QVERIFY(nearSingle(c.to, (FormBandLimit + 1) * band, c.to));
        QVERIFY(c.to >= size);
        QCOMPARE(boxes.back().colour, grey(FormBandLimit, FormBandLimit));
    }
}

void TestFormBlend::otherSettingValues_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("asOrientation");
    QTest::addColumn<int>("asEffect");

    QTest::newRow("0, 0 as vertical linear") << 0 << 0 << -1 << -1;
    QTest::newRow("2, 1 as vertical mirrored") << 2 << 1 << -1 << 1;
    QTest::newRow("-3, 5 as vertical linear") << -3 << 5 << -1 << -1;
    QTest::newRow("1, 0 as horizontal linear") << 1 << 0 << 1 << -1;
    QTest::newRow("1, -7 as horizontal linear") << 1 << -7 << 1 << -1;
}

void TestFormBlend::otherSettingValues()
{
    QFETCH(int, orientation);
    QFETCH(int, effect);
    QFETCH(int, asOrientation);
    QFETCH(int, asEffect);

    QVERIFY(formBlendBoxes(1234, 987, startColours, orientation, effect)
            == formBlendBoxes(1234, 987, startColours, asOrientation, asEffect));
}

QTEST_APPLESS_MAIN(TestFormBlend)
#include "tst_formblend.moc"
