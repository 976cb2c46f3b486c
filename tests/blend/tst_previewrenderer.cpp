// The preview's boxes: band colours, order and placement in each of the four cases.
#include "PreviewRenderer.h"

#include <QList>
#include <QTest>

#include <cmath>

using namespace tintwave;

namespace {

// The main window's frame shape, in twips.
PreviewGeometry mainLayout()
{
    return MeasurePreview(2895, 1245, 2790, 1845);
}

std::array<int, 6> toChannels(const QList<int> &list)
{
    std::array<int, 6> channels {};
    for (int i = 0; i < 6; ++i)
        channels[std::size_t(i)] = list.at(i);
    return channels;
}

const QList<int> blackToWhite {0, 0, 0, 255, 255, 255};

// The band position k of a box: row k starts at T + k h, column k at L + k w.
int positionOf(const FilledBox &box, const PreviewGeometry &g, bool rows)
{
    return rows ? int(std::lround((box.y0 - g.PreviewTop) / g.RowHeight))
                : int(std::lround((box.x0 - g.PreviewLeft) / g.ColumnWidth));
}

} // namespace

class TestPreviewRenderer : public QObject
{
    Q_OBJECT

private slots:
    void halvesAndBoxValues();
    void bandColours_data();
    void bandColours();
    void mirroredSecondHalfRepeatsFirst_data();
    void mirroredSecondHalfRepeatsFirst();
    void equalChannelsAreConstant_data();
    void equalChannelsAreConstant();
    void boxLayout_data();
    void boxLayout();
    void lastBandsReachPastTheEdge();
    void resultDoesNotDependOnEarlierCalls();
};

void TestPreviewRenderer::halvesAndBoxValues()
{
    PreviewRenderer renderer;
    renderer.render(mainLayout(), {130, 75, 0, 255, 255, 100}, -1, 1);
    QCOMPARE(renderer.HalfColumns, 116);
    QCOMPARE(renderer.HalfRows, 51);
    QCOMPARE(renderer.box.BoxRed[0], 130.0);
    QCOMPARE(renderer.box.BoxGreen[0], 75.0);
    QCOMPARE(renderer.box.BoxBlue[0], 0.0);
    QCOMPARE(renderer.box.BoxRed[1], 255.0);
    QCOMPARE(renderer.box.BoxGreen[1], 255.0);
    QCOMPARE(renderer.box.BoxBlue[1], 100.0);
    // Vertical: the step runs over the 102 rows.
    QCOMPARE(renderer.box.BoxGreen[2], 180.0 / 102);
}

void TestPreviewRenderer::bandColours_data()
{
    QTest::addColumn<QList<int>>("channels");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("index"); // in painting order
    QTest::addColumn<int>("position"); // row or column k
    QTest::addColumn<ColourValue>("colour");

    // Linear horizontal, black to white over 232 columns.
    QTest::newRow("linear horizontal, column 1 black")
        << blackToWhite << 1 << -1 << 0 << 1 << rgb(0, 0, 0);
    QTest::newRow("linear horizontal, column 116")
        << blackToWhite << 1 << -1 << 115 << 116 << rgb(126, 126, 126);
    QTest::newRow("linear horizontal, column 232 never white")
        << blackToWhite << 1 << -1 << 231 << 232 << rgb(254, 254, 254);
    // Mirrored vertical, black to white: a step of exactly 2.5 over 102 rows.
    QTest::newRow("mirrored vertical, row 1 half to even")
        << blackToWhite << -1 << 1 << 0 << 1 << rgb(2, 2, 2);
    QTest::newRow("mirrored vertical, row 51 the fold")
        << blackToWhite << -1 << 1 << 50 << 51 << rgb(252, 252, 252);
    QTest::newRow("mirrored vertical, row 51 again")
        << blackToWhite << -1 << 1 << 51 << 51 << rgb(252, 252, 252);
    QTest::newRow("mirrored vertical, row 100")
        << blackToWhite << -1 << 1 << 100 << 100 << rgb(8, 8, 8);
    // Mirrored horizontal: every second band of 232.
    QTest::newRow("mirrored horizontal, column 1")
        << blackToWhite << 1 << 1 << 0 << 1 << rgb(1, 1, 1);
    QTest::newRow("mirrored horizontal, column 116 again")
        << blackToWhite << 1 << 1 << 116 << 116 << rgb(254, 254, 254);
    QTest::newRow("mirrored horizontal, column 230")
        << blackToWhite << 1 << 1 << 230 << 230 << rgb(3, 3, 3);
    QTest::newRow("linear vertical, row 102")
        << blackToWhite << -1 << -1 << 101 << 102 << rgb(252, 252, 252);
    // The start colours: 130 + 125 / 102, 75 + 180 / 102, 100 / 102.
    QTest::newRow("start colours, mirrored vertical row 1")
        << QList<int> {130, 75, 0, 255, 255, 100} << -1 << 1 << 0 << 1 << rgb(131, 77, 1);
    // Red falls, green stays, blue rises.
    QTest::newRow("mixed directions, column 232")
        << QList<int> {200, 60, 0, 0, 60, 90} << 1 << -1 << 231 << 232 << rgb(1, 60, 90);
    QTest::newRow("falling by one stays at 0, column 232")
        << QList<int> {1, 1, 1, 0, 0, 0} << 1 << -1 << 231 << 232 << rgb(0, 0, 0);
    QTest::newRow("falling from white, column 232")
        << QList<int> {255, 255, 255, 0, 0, 0} << 1 << -1 << 231 << 232 << rgb(1, 1, 1);
}

void TestPreviewRenderer::bandColours()
{
    QFETCH(QList<int>, channels);
    QFETCH(int, orientation);
    QFETCH(int, effect);
    QFETCH(int, index);
    QFETCH(int, position);
    QFETCH(ColourValue, colour);

    const PreviewGeometry g = mainLayout();
    PreviewRenderer renderer;
    const BoxList boxes = renderer.render(g, toChannels(channels), orientation, effect);
    QVERIFY(index < int(boxes.size()));
    const FilledBox &box = boxes[std::size_t(index)];
    QCOMPARE(positionOf(box, g, orientation == -1), position);
    QCOMPARE(box.colour, colour);
}

void TestPreviewRenderer::mirroredSecondHalfRepeatsFirst_data()
{
    QTest::addColumn<int>("orientation");
    QTest::newRow("vertical, 102 rows") << -1;
    QTest::newRow("horizontal, 232 columns") << 1;
}

void TestPreviewRenderer::mirroredSecondHalfRepeatsFirst()
{
    QFETCH(int, orientation);

    const PreviewGeometry g = mainLayout();
    const bool rows = orientation == -1;
    const int count = rows ? g.RowCount : g.ColumnCount; // even in both directions
    const int half = count / 2;
    PreviewRenderer renderer;
    const BoxList boxes = renderer.render(g, toChannels(blackToWhite), orientation, 1);
    QCOMPARE(int(boxes.size()), half + (count - 2 - half + 1));

    // Box `half` is the fold's second painting; after it band k repeats band count - k.
    for (int k = half + 1; k <= count - 2; ++k) {
        const FilledBox &second = boxes[std::size_t(k)];
        const FilledBox &first = boxes[std::size_t(count - k - 1)];
        QCOMPARE(positionOf(second, g, rows), k);
        QCOMPARE(positionOf(first, g, rows), count - k);
        QCOMPARE(second.colour, first.colour);
    }
}

void TestPreviewRenderer::equalChannelsAreConstant_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::newRow("mirrored vertical") << -1 << 1;
    QTest::newRow("mirrored horizontal") << 1 << 1;
    QTest::newRow("linear vertical") << -1 << -1;
    QTest::newRow("linear horizontal") << 1 << -1;
}

void TestPreviewRenderer::equalChannelsAreConstant()
{
    QFETCH(int, orientation);
    QFETCH(int, effect);

    PreviewRenderer renderer;
    const BoxList boxes
        = renderer.render(mainLayout(), {130, 75, 0, 130, 75, 0}, orientation, effect);
    QVERIFY(!boxes.empty());
    QCOMPARE(renderer.box.BoxRed[2], 0.0);
    for (const FilledBox &box : boxes)
        QCOMPARE(box.colour, rgb(130, 75, 0));

    // One equal channel is constant while the others change.
    const BoxList mixed
        = renderer.render(mainLayout(), {130, 75, 0, 130, 200, 0}, orientation, effect);
    for (const FilledBox &box : mixed)
        QCOMPARE(redOf(box.colour), 130);
    QVERIFY(greenOf(mixed.front().colour) != greenOf(mixed[mixed.size() / 2].colour));
}

void TestPreviewRenderer::boxLayout_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");
    QTest::addColumn<bool>("rows");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("last"); // position of the last box
    QTest::addColumn<int>("fold"); // position painted twice in a row, 0 for none
    QTest::addColumn<int>("foldBand"); // band colour of the fold's second painting

    QTest::newRow("main, mirrored vertical")
        << 2790.0 << 1845.0 << -1 << 1 << true << 101 << 100 << 51 << 102;
    QTest::newRow("main, mirrored horizontal")
        << 2790.0 << 1845.0 << 1 << 1 << false << 231 << 230 << 116 << 232;
    QTest::newRow("main, linear vertical")
        << 2790.0 << 1845.0 << -1 << -1 << true << 102 << 102 << 0 << 0;
    QTest::newRow("main, linear horizontal")
        << 2790.0 << 1845.0 << 1 << -1 << false << 232 << 232 << 0 << 0;
    // 103 rows: the fold's second colour is band 103, the first band 102.
    QTest::newRow("odd rows, mirrored vertical")
        << 2790.0 << 1863.0 << -1 << 1 << true << 102 << 101 << 51 << 103;
    QTest::newRow("3 columns, mirrored") << 36.0 << 36.0 << 1 << 1 << false << 2 << 1 << 1 << 3;
    QTest::newRow("2 columns, mirrored") << 24.0 << 36.0 << 1 << 1 << false << 1 << 1 << 0 << 0;
    QTest::newRow("1 column, mirrored paints nothing")
        << 12.0 << 36.0 << 1 << 1 << false << 0 << 0 << 0 << 0;
    QTest::newRow("1 row, mirrored paints nothing")
        << 24.0 << 18.0 << -1 << 1 << true << 0 << 0 << 0 << 0;
    QTest::newRow("1 column, linear") << 12.0 << 36.0 << 1 << -1 << false << 1 << 1 << 0 << 0;
    QTest::newRow("unknown settings paint linear columns")
        << 2790.0 << 1845.0 << 0 << 0 << false << 232 << 232 << 0 << 0;
}

void TestPreviewRenderer::boxLayout()
{
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(int, orientation);
    QFETCH(int, effect);
    QFETCH(bool, rows);
    QFETCH(int, count);
    QFETCH(int, last);
    QFETCH(int, fold);
    QFETCH(int, foldBand);

    const PreviewGeometry g = MeasurePreview(2895, 1245, width, height);
    PreviewRenderer renderer;
    const BoxList boxes = renderer.render(g, toChannels(blackToWhite), orientation, effect);
    QCOMPARE(int(boxes.size()), count);
    if (count == 0)
        return;

    int previous = 0;
    int repeats = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const FilledBox &box = boxes[i];
        if (rows) {
            QCOMPARE(box.x0, g.PreviewLeft);
            QCOMPARE(box.x1, g.PreviewRight);
            QCOMPARE(box.y1 - box.y0, double(g.RowHeight));
        } else {
            QCOMPARE(box.y0, g.PreviewTop);
            QCOMPARE(box.y1, g.PreviewBottom);
            QCOMPARE(box.x1 - box.x0, g.ColumnWidth);
        }
        // Bands run from position 1 upwards; only the fold comes twice, one right after the other.
        const int position = positionOf(box, g, rows);
        if (i == 0) {
            QCOMPARE(position, 1);
        } else if (position == previous) {
            ++repeats;
            QCOMPARE(position, fold);
            QCOMPARE(box.colour, renderer.bands.colour(foldBand));
        } else {
            QCOMPARE(position, previous + 1);
        }
        previous = position;
    }
    QCOMPARE(previous, last);
    QCOMPARE(repeats, fold != 0 ? 1 : 0);
}

void TestPreviewRenderer::lastBandsReachPastTheEdge()
{
    // Row 102 spans 1245 + 102 * 18 = 3081 to 3099, 9 twips beyond the bottom at 3090; column
    // 232 ends one column beyond the right edge at 5685.
    const PreviewGeometry g = mainLayout();
    PreviewRenderer renderer;
    const BoxList rows = renderer.render(g, toChannels(blackToWhite), -1, -1);
    QCOMPARE(rows.front().y0, 1263.0);
    QCOMPARE(rows.back().y0, 3081.0);
    QCOMPARE(rows.back().y1, 3099.0);
    const BoxList columns = renderer.render(g, toChannels(blackToWhite), 1, -1);
    QCOMPARE(columns.front().x0, 2895 + g.ColumnWidth);
    QCOMPARE(columns.back().x0, 5685.0);
    QCOMPARE(columns.back().x1, 5685 + g.ColumnWidth);
}

void TestPreviewRenderer::resultDoesNotDependOnEarlierCalls()
{
    const PreviewGeometry g = mainLayout();
    PreviewRenderer renderer;
    const BoxList first = renderer.render(g, {10, 20, 30, 40, 50, 60}, -1, 1);
    renderer.render(g, {255, 0, 255, 0, 255, 0}, 1, -1); // fills more bands of the table
    QVERIFY(renderer.render(g, {10, 20, 30, 40, 50, 60}, -1, 1) == first);
    PreviewRenderer fresh;
    QVERIFY(fresh.render(g, {10, 20, 30, 40, 50, 60}, -1, 1) == first);
}

QTEST_APPLESS_MAIN(TestPreviewRenderer)
#include "tst_previewrenderer.moc"
