// The tests' own judge of a blend, checked against colours and sizes worked out by hand.
#include "BlendOracle.h"

#include <QImage>
#include <QTest>

using namespace tintwave::oracle;

namespace {

using ChannelList = std::array<int, 6>;

const ChannelList blackToWhite {0, 0, 0, 255, 255, 255};
const ChannelList startColours {130, 75, 0, 255, 255, 100};

// The n-th box (0-based, in painting order) that carries band position k: row or column k.
const Box *boxAt(const std::vector<Box> &boxes, const BlendArea &a, bool columns, int k,
                 int occurrence = 0)
{
    for (const Box &b : boxes) {
        const Rational start = columns ? (b.x0 - a.L) / a.w : (b.y0 - a.T) / a.h;
        if (start == Rational(k) && occurrence-- == 0)
            return &b;
    }
    return nullptr;
}

ColourChoice range(int lo0, int hi0, int lo1, int hi1, int lo2, int hi2)
{
    ColourChoice c;
    c.lo = {std::uint8_t(lo0), std::uint8_t(lo1), std::uint8_t(lo2)};
    c.hi = {std::uint8_t(hi0), std::uint8_t(hi1), std::uint8_t(hi2)};
    return c;
}
ColourChoice grey(int lo, int hi)
{
    return range(lo, hi, lo, hi, lo, hi);
}
ColourChoice rgb(int r, int g, int b)
{
    return ColourChoice::exactly({r, g, b});
}

} // namespace

Q_DECLARE_METATYPE(ColourChoice)

class TestBlendOracle : public QObject
{
    Q_OBJECT

private slots:
    void fractions();
    void mainPreviewGeometry();
    void previewBandColours_data();
    void previewBandColours();
    void unpaintedStripsOfThePreview();
    void previewPixels_data();
    void previewPixels();
    void formGeometry_data();
    void formGeometry();
    void formPixels();
    void cornersAsSingles();
    void bandsFromBelowZero();
    void comparingAnImage();
};

void TestBlendOracle::fractions()
{
    QVERIFY(Rational::fromDecimal("7.4") == Rational(37, 5));
    QVERIFY(Rational::fromDecimal(" 130 ") == Rational(130));
    QVERIFY(Rational::fromDecimal(".5") == Rational(1, 2));
    QVERIFY(Rational::fromDecimal("-1") == Rational(-1));
    QVERIFY(Rational(-7, 2).floor() == -4);
    QVERIFY(Rational(-7, 2).ceil() == -3);
    QVERIFY(Rational(7, 2).floor() == 3);
    QVERIFY(roundHalfEven(Rational(5, 2)) == 2);
    QVERIFY(roundHalfEven(Rational(7, 2)) == 4);
    QVERIFY(roundHalfEven(Rational(1845, 102)) == 18);
    QVERIFY(Rational(2790, 232) == Rational(1395, 116));
    QVERIFY(Rational(1, 3) + Rational(1, 6) == Rational(1, 2));
    QVERIFY(Rational(1, 3) < Rational(34, 100));
}

void TestBlendOracle::mainPreviewGeometry()
{
    const BlendArea a = mainPreviewArea();
    QCOMPARE(a.C, 232);
    QCOMPARE(a.M, 102);
    QVERIFY(a.h == Rational(18));
    QVERIFY(a.w == Rational(2790, 232));
    QCOMPARE(a.HC, 116);
    QCOMPARE(a.HM, 51);
    QVERIFY(a.R == Rational(5685));
    QVERIFY(a.B == Rational(3090));
}

void TestBlendOracle::previewBandColours_data()
{
    QTest::addColumn<ChannelList>("channels");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("position"); // row or column k
    QTest::addColumn<int>("occurrence"); // the fold is painted twice
    QTest::addColumn<ColourChoice>("colour");

    QTest::newRow("linear horizontal, column 1 black")
        << blackToWhite << 1 << -1 << 1 << 0 << rgb(0, 0, 0);
    // 255 * 115 / 232 = 126.4
    QTest::newRow("linear horizontal, column 116")
        << blackToWhite << 1 << -1 << 116 << 0 << rgb(126, 126, 126);
    // 255 * 231 / 232 = 253.9: never pure white.
    QTest::newRow("linear horizontal, column 232")
        << blackToWhite << 1 << -1 << 232 << 0 << rgb(254, 254, 254);
    // A step of exactly 2.5: band 2 is 2.5, whose even neighbour is 2; either is accepted.
    QTest::newRow("mirrored vertical, row 1") << blackToWhite << -1 << 1 << 1 << 0 << grey(2, 3);
    QTest::newRow("mirrored vertical, row 51")
        << blackToWhite << -1 << 1 << 51 << 0 << grey(252, 253);
    QTest::newRow("mirrored vertical, row 51 again")
        << blackToWhite << -1 << 1 << 51 << 1 << grey(252, 253);
    // Row 100 takes band 102 - 2 (100 - 51) = 4: 7.5.
    QTest::newRow("mirrored vertical, row 100")
        << blackToWhite << -1 << 1 << 100 << 0 << grey(7, 8);
    // Row 99 takes band 6: 12.5.
    QTest::newRow("mirrored vertical, row 99")
        << blackToWhite << -1 << 1 << 99 << 0 << grey(12, 13);
    // Band 2 of 232: 255 / 232 = 1.1.
    QTest::newRow("mirrored horizontal, column 1")
        << blackToWhite << 1 << 1 << 1 << 0 << rgb(1, 1, 1);
    // The fold: first band 232, then band 232 again.
    QTest::newRow("mirrored horizontal, column 116 again")
        << blackToWhite << 1 << 1 << 116 << 1 << rgb(254, 254, 254);
    // Band 232 - 2 (230 - 116) = 4: 255 * 3 / 232 = 3.3.
    QTest::newRow("mirrored horizontal, column 230")
        << blackToWhite << 1 << 1 << 230 << 0 << rgb(3, 3, 3);
    // 255 * 101 / 102 = 252.5.
    QTest::newRow("linear vertical, row 102")
        << blackToWhite << -1 << -1 << 102 << 0 << grey(252, 253);
    // 130 + 125 / 102 = 131.2, 75 + 180 / 102 = 76.8, 100 / 102 = 0.98.
    QTest::newRow("start colours, mirrored vertical row 1")
        << startColours << -1 << 1 << 1 << 0 << rgb(131, 77, 1);
    // Band 102 of the start colours: 130 + 125 * 101 / 102 = 253.8, 75 + 180 * 101 / 102 = 253.2,
    // 100 * 101 / 102 = 99.02.
    QTest::newRow("start colours, the fold")
        << startColours << -1 << 1 << 51 << 1 << rgb(254, 253, 99);
    // Band 2 + 2 = 4 at row 100: 130 + 375 / 102 = 133.7, 75 + 540 / 102 = 80.3, 300 / 102 = 2.9.
    QTest::newRow("start colours, row 100")
        << startColours << -1 << 1 << 100 << 0 << rgb(134, 80, 3);
    // Red falls, green stays, blue rises: 200 / 232 = 0.86, 60, 90 * 231 / 232 = 89.6.
    QTest::newRow("mixed directions, column 232")
        << ChannelList {200, 60, 0, 0, 60, 90} << 1 << -1 << 232 << 0 << rgb(1, 60, 90);
    QTest::newRow("falling by one stays at 0, column 232")
        << ChannelList {1, 1, 1, 0, 0, 0} << 1 << -1 << 232 << 0 << rgb(0, 0, 0);
}

void TestBlendOracle::previewBandColours()
{
    QFETCH(ChannelList, channels);
    QFETCH(int, orientation);
    QFETCH(int, effect);
    QFETCH(int, position);
    QFETCH(int, occurrence);
    QFETCH(ColourChoice, colour);

    // The boxes before the clip: column 232 lies wholly right of the preview.
    const BlendArea area = mainPreviewArea();
    const std::vector<Box> boxes
        = bandBoxes(area, channelsOf(channels), orientation, effect, false);
    const Box *box = boxAt(boxes, area, orientation == 1, position, occurrence);
    QVERIFY(box);
    QVERIFY2(box->colour == colour, Expected::only(box->colour).describe().c_str());
}

void TestBlendOracle::unpaintedStripsOfThePreview()
{
    const BlendArea a = mainPreviewArea();
    // Mirrored vertical: rows 1 to 100, 101 boxes with the fold twice; 27 twips left at the bottom.
    {
        const PreviewOracle o(blackToWhite, -1, 1);
        QCOMPARE(int(o.boxes().size()), 101);
        QVERIFY(o.boxes().front().y0 == a.T + Rational(18));
        QVERIFY(o.boxes().back().y1 == a.B - Rational(27));
    }
    // Linear vertical: row 102 would reach 9 twips below the frame; it is cut at the bottom edge.
    {
        const PreviewOracle o(blackToWhite, -1, -1);
        QCOMPARE(int(o.boxes().size()), 102);
        QVERIFY(o.boxes().back().y0 == Rational(3081));
        QVERIFY(o.boxes().back().y1 == Rational(3090));
    }
    // Linear horizontal: column 232 starts at the right edge and is cut away whole.
    {
        const PreviewOracle o(blackToWhite, 1, -1);
        QCOMPARE(int(o.boxes().size()), 231);
        QVERIFY(o.boxes().back().x1 == a.R);
    }
    // Mirrored horizontal: about 12 twips left at the right.
    {
        const PreviewOracle o(blackToWhite, 1, 1);
        QCOMPARE(int(o.boxes().size()), 231);
        QVERIFY(o.boxes().back().x1 == a.R - a.w);
    }
}

void TestBlendOracle::previewPixels_data()
{
    QTest::addColumn<ChannelList>("channels");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("dprTimes4");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("expected");

    // At 96 dpi and ratio 1 the preview spans device pixels 193 to 378 and 83 to 205
    // (2895 / 15 = 193, 5685 / 15 = 379, 1245 / 15 = 83, 3090 / 15 = 206).
    QTest::newRow("frame, top left corner")
        << blackToWhite << -1 << 1 << 4 << 193 << 83 << "RGB(0, 0, 0)";
    QTest::newRow("frame, third pixel in")
        << blackToWhite << -1 << 1 << 4 << 195 << 150 << "RGB(0, 0, 0)";
    QTest::newRow("left of the frame") << blackToWhite << -1 << 1 << 4 << 192 << 150 << "unpainted";
    QTest::newRow("right of the frame")
        << blackToWhite << -1 << 1 << 4 << 379 << 150 << "unpainted";
    QTest::newRow("frame, last pixel at the right")
        << blackToWhite << -1 << 1 << 4 << 378 << 150 << "RGB(0, 0, 0)";
    QTest::newRow("frame, bottom") << blackToWhite << -1 << 1 << 4 << 300 << 205 << "RGB(0, 0, 0)";
    // Row 102 of a linear vertical blend would cover pixel row 206: the clip leaves it alone.
    QTest::newRow("linear vertical, below the frame")
        << blackToWhite << -1 << -1 << 4 << 300 << 206 << "unpainted";
    // Row 51 spans 2163 to 2181 twips, 144.2 to 145.4 pixels: the centre of pixel 144 (2167.5
    // twips) lies in row 51 (band 102, 252.5), that of pixel 145 (2182.5) in row 52 (band 100,
    // 247.5).
    QTest::newRow("mirrored vertical, row 51")
        << blackToWhite << -1 << 1 << 4 << 300 << 144 << "RGB(252..253, 252..253, 252..253)";
    QTest::newRow("mirrored vertical, row 52")
        << blackToWhite << -1 << 1 << 4 << 300 << 145 << "RGB(247..248, 247..248, 247..248)";
    // Ratio 2: row 51 covers device rows 289 (centre 289.5 in (288.4, 290.8]) and 290.
    QTest::newRow("ratio 2, row 51")
        << blackToWhite << -1 << 1 << 8 << 500 << 289 << "RGB(252..253, 252..253, 252..253)";
    QTest::newRow("ratio 2, frame is 6 wide")
        << blackToWhite << -1 << 1 << 8 << 391 << 300 << "RGB(0, 0, 0)";
    // Pixel 392's centre, 2943.75 twips, lies in column 4 (2943.1 to 2955.1): band 4 is
    // 130 + 375 / 232 = 131.6, 75 + 540 / 232 = 77.3, 300 / 232 = 1.3.
    QTest::newRow("ratio 2, inside the frame")
        << startColours << 1 << -1 << 8 << 392 << 300 << "RGB(132, 77, 1)";
    // Ratio 5/4: 12 twips a pixel. The bottom edge 3090 / 12 = 257.5 is a pixel centre: pixel 257
    // may be inside (then frame, or band before the frame) or outside; the pen is 3.75, so 4, and
    // pixel 253 is frame or band. Column 59 (centre of pixel 300: 3606 twips) is band 59:
    // 130 + 58 * 125 / 232 = 161.25, 75 + 58 * 180 / 232 = 120, 58 * 100 / 232 = 25.
    QTest::newRow("ratio 5/4, on the bottom edge")
        << startColours << 1 << -1 << 5 << 300 << 257
        << "RGB(161, 120, 25) or RGB(0, 0, 0) or unpainted";
    // Row 99 (3042 twips), band 99: 255 * 98 / 102 = 245.
    QTest::newRow("ratio 5/4, fifth pixel up")
        << blackToWhite << -1 << -1 << 5 << 300 << 253 << "RGB(245, 245, 245) or RGB(0, 0, 0)";
    QTest::newRow("ratio 5/4, left frame")
        << startColours << 1 << -1 << 5 << 244 << 150 << "RGB(0, 0, 0)";
    // Rose Cylinder at 5/4: the centre of pixel 357, 4290 twips, is exactly where column 115
    // (band 230: 62 + 229 * 183 / 232 = 242.6, 14.8, 122.01) ends and column 116 (band 232: 244.2,
    // 14.9, 122.004) begins. Either neighbour, never the surface beneath.
    QTest::newRow("ratio 5/4, between two columns")
        << ChannelList {62, 0, 123, 245, 15, 122} << 1 << 1 << 5 << 357 << 150
        << "RGB(243, 15, 122) or RGB(244, 15, 122)";
    // Pixel 245's centre, 2946 twips, lies in column 4.
    QTest::newRow("ratio 5/4, first pixel inside")
        << startColours << 1 << -1 << 5 << 245 << 150 << "RGB(132, 77, 1)";
}

void TestBlendOracle::previewPixels()
{
    QFETCH(ChannelList, channels);
    QFETCH(int, orientation);
    QFETCH(int, effect);
    QFETCH(int, dprTimes4);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, expected);

    const PreviewOracle oracle(channels, orientation, effect, Rational(dprTimes4, 4));
    QCOMPARE(QString::fromStdString(oracle.at(x, y).describe()), expected);
}

void TestBlendOracle::formGeometry_data()
{
    QTest::addColumn<int>("width"); // logical pixels at 96 dpi: 15 twips each
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<qint64>("rowHeightNum");
    QTest::addColumn<qint64>("rowHeightDen");

    // 3000 twips wide: 300 columns of 10; 1500 high: 150 rows of 10.
    QTest::newRow("3000 by 1500") << 200 << 100 << 300 << 150 << qint64(10) << qint64(1);
    // The mini window: 1740 by 630 twips.
    QTest::newRow("mini window") << 116 << 42 << 174 << 63 << qint64(10) << qint64(1);
    // The sample window: 3570 by 1620 twips; 1620 / 162 = 10.
    QTest::newRow("sample window") << 238 << 108 << 357 << 162 << qint64(10) << qint64(1);
    // 15 twips: fewer than 2 bands become 2, each 7.5 high, rounded to 8.
    QTest::newRow("one pixel") << 1 << 1 << 2 << 2 << qint64(8) << qint64(1);
    // 16500 twips: 1650 bands held to 1501, the height 16500 / 1501 left unrounded.
    QTest::newRow("beyond the table")
        << 1100 << 1100 << 1501 << 1501 << qint64(16500) << qint64(1501);
    // 15015 twips: 1501 bands, rounded as usual (10.003 to 10).
    QTest::newRow("at the table's end") << 1001 << 1001 << 1501 << 1501 << qint64(10) << qint64(1);
}

void TestBlendOracle::formGeometry()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(qint64, rowHeightNum);
    QFETCH(qint64, rowHeightDen);

    const FormOracle oracle(width, height, channelsOf(blackToWhite), 1, 1);
    QCOMPARE(oracle.area().C, columns);
    QCOMPARE(oracle.area().M, rows);
    QVERIFY(oracle.area().h == Rational(rowHeightNum, rowHeightDen));
    QVERIFY(oracle.area().w == Rational(width * 15) / Rational(columns));
}

void TestBlendOracle::formPixels()
{
    // 3000 twips wide, mirrored horizontal: the first box spans 0 to 20 twips in band 2, column
    // 150 is painted twice, the second time in band 300.
    {
        const FormOracle o(200, 100, channelsOf(blackToWhite), 1, 1);
        QCOMPARE(o.boxes().front().band, 2);
        QVERIFY(o.boxes().front().x1 == Rational(20));
        const Box *fold = boxAt(o.boxes(), o.area(), true, 150, 1);
        QVERIFY(fold);
        QCOMPARE(fold->band, 300);
        // 255 / 300 = 0.85: band 2 is 1; pixel 0 lies in the first box.
        QCOMPARE(QString::fromStdString(o.at(0, 50).describe()), QStringLiteral("RGB(1, 1, 1)"));
    }
    // Linear vertical: no first box, the strip above row 1 keeps what was there.
    {
        const FormOracle o(200, 100, channelsOf(startColours), -1, -1);
        QCOMPARE(QString::fromStdString(o.at(50, 0).describe()), QStringLiteral("unpainted"));
        // Pixel 1 (centre 22.5 twips) lies in row 2: 130 + 125 / 150, 75 + 180 / 150, 100 / 150.
        QCOMPARE(QString::fromStdString(o.at(50, 1).describe()), QStringLiteral("RGB(131, 76, 1)"));
    }
    // Linear horizontal: the left edge shows the top colour.
    {
        const FormOracle o(200, 100, channelsOf(startColours), 1, -1);
        QCOMPARE(QString::fromStdString(o.at(0, 99).describe()), QStringLiteral("RGB(130, 75, 0)"));
    }
    // A standing 7.4 as the top red: the bands start from 7.4, 7 when rounded.
    {
        Channels c = channelsOf({0, 0, 0, 7, 0, 0});
        c[0] = Rational::fromDecimal("7.4");
        const FormOracle o(200, 100, c, 1, -1);
        QCOMPARE(QString::fromStdString(o.at(0, 0).describe()), QStringLiteral("RGB(7, 0, 0)"));
    }
    // Ratio 2 and a mirrored vertical blend on the mini window, 1740 by 630 twips: 63 rows of
    // 10 twips (4/3 device pixels), HM 31, the last row (61) ending at 620 twips; below it,
    // device rows 83 (centre 622.5 twips) and 84 are unpainted.
    {
        const FormOracle o(116, 42, channelsOf(blackToWhite), -1, 1, Rational(2));
        QCOMPARE(o.area().HM, 31);
        QVERIFY(o.boxes().back().y1 == Rational(620));
        QCOMPARE(QString::fromStdString(o.at(10, 83).describe()), QStringLiteral("unpainted"));
        QCOMPARE(QString::fromStdString(o.at(10, 82).describe()).left(3), QStringLiteral("RGB"));
        QCOMPARE(o.deviceHeight(), 84);
    }
}

void TestBlendOracle::cornersAsSingles()
{
    // 854 w at 10253 twips (w = 10253 / 1025) is 8542.499512..., whose nearest single is 8542.5
    // (singles there are 2^-10 apart).
    const auto near = nearestSingles(Rational(854 * 10253, 1025));
    QVERIFY(near[0] == Rational(17085, 2) && near[1] == near[0]);
    // A single stays itself; a third goes to 11184811 / 2^25, below it; signs are kept.
    QVERIFY(nearestSingles(Rational(17085, 2))[0] == Rational(17085, 2));
    QVERIFY(nearestSingles(Rational(1, 3))[0] == Rational(11184811, Int(1) << 25));
    QVERIFY(nearestSingles(Rational(-1, 3))[1] == Rational(-11184811, Int(1) << 25));
    // Exactly between two singles (2^24 + 1): either.
    const auto middle = nearestSingles(Rational((1 << 24) + 1));
    QVERIFY(middle[0] == Rational(1 << 24) && middle[1] == Rational((1 << 24) + 2));

    // Top 0, bottom 240 over 1025 columns: column 853 is 199 (240 * 852 / 1025 = 199.49),
    // column 854 is 200. Pixel 569 at 96 dpi has its centre at 8542.5 twips, where column 853
    // ends as a single: it is column 853's. With the exact corner it would be column 854's.
    const FormOracle o(FormScale::twips(10253, 300), channelsOf({0, 0, 0, 240, 240, 240}), 1, -1,
                       Rational(1, 15));
    QCOMPARE(QString::fromStdString(o.at(569, 5).describe()), QStringLiteral("RGB(199, 199, 199)"));
    QCOMPARE(QString::fromStdString(o.at(570, 5).describe()), QStringLiteral("RGB(200, 200, 200)"));

    // Scale (0, 100)-(100, 0) on a window 3000 twips high: 300 rows of 10 twips, each -1/3 of a
    // unit, row 1 from 99.67 down to 99.33, two thirds of a pixel to four thirds at 96 dpi. Pixel
    // 0 (centre 0.5) lies above row 1 and keeps what was there; pixel 1 (centre 1.5) is row 2's.
    const FormOracle flipped({0, 100, 100, -100, 3000, 3000}, channelsOf({0, 0, 0, 255, 255, 255}),
                             -1, -1, Rational(1, 15));
    QCOMPARE(flipped.area().M, 300);
    QVERIFY(flipped.area().h == Rational(-1, 3));
    QCOMPARE(QString::fromStdString(flipped.at(7, 0).describe()), QStringLiteral("unpainted"));
    // Band 2 of 300: 255 / 300 = 0.85, rounded 1.
    QCOMPARE(QString::fromStdString(flipped.at(7, 1).describe()), QStringLiteral("RGB(1, 1, 1)"));
    QCOMPARE(flipped.deviceHeight(), 200);
}

void TestBlendOracle::bandsFromBelowZero()
{
    // -20.5 to 255 over 20 bands steps by 13.775: band 2 (-6.725) becomes 0, and band 3 adds
    // the step to that 0: 13.775, not -20.5 + 2 * 13.775 = 7.05.
    const Rational e0 = Rational::fromDecimal("-20.5");
    const Rational e1(255);
    QVERIFY(bandValue(e0, e1, 20, 1) == e0);
    QVERIFY(bandValue(e0, e1, 20, 2) == Rational(0));
    QVERIFY(bandValue(e0, e1, 20, 3) == Rational::fromDecimal("13.775"));
    QVERIFY(bandValue(e0, e1, 20, 20) == Rational::fromDecimal("247.95")); // 18 steps
    // From -5 the second band is already above 0: -5 + 13 = 8, then 21.
    QVERIFY(bandValue(Rational(-5), Rational(255), 20, 3) == Rational(21));
    // Falling from 10 to -250: 10, then -3 becomes 0, and 0 - 13 stays 0.
    QVERIFY(bandValue(Rational(10), Rational(-250), 20, 2) == Rational(0));
    QVERIFY(bandValue(Rational(10), Rational(-250), 20, 3) == Rational(0));
}

void TestBlendOracle::comparingAnImage()
{
    // Top and bottom equal: everything apart from the strip above row 1 shows that colour.
    const FormOracle oracle(40, 20, channelsOf({10, 20, 30, 10, 20, 30}), -1, -1);
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    // 30 rows of 10 twips in 300: pixel 0 (centre 7.5 twips) lies above row 1, which starts at 10.
    for (int y = 1; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, qRgb(10, 20, 30));
    QCOMPARE(countMismatches(image, oracle, qRgb(1, 2, 3), 0, 0, 40, 20), 0);
    image.setPixel(5, 7, qRgb(10, 20, 31));
    image.setPixel(6, 0, qRgb(10, 20, 30));
    Mismatch first;
    QCOMPARE(countMismatches(image, oracle, qRgb(1, 2, 3), 0, 0, 40, 20, &first), 2);
    QCOMPARE(first.x, 6);
    QCOMPARE(first.y, 0);
    QCOMPARE(QString::fromStdString(describe(first)),
             QStringLiteral("pixel (6, 0) is RGB(10, 20, 30), expected unpainted"));
}

QTEST_GUILESS_MAIN(TestBlendOracle)
#include "tst_blendoracle.moc"
