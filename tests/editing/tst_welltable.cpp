// The 48 colour wells: spot checks of both colour tables and the grid they stand in.
#include "ExpectedTables.h"
#include "WellTable.h"

#include <QtTest>

#include <cstdlib>

using namespace tintwave;
using tintwave::testing::ExpectedWells;
using tintwave::testing::WellsApplyingWhatTheyShow;

using Rgb = std::array<int, 3>;
// Lets a whole colour travel as one test column; without it addColumn<Rgb> would not build.
Q_DECLARE_METATYPE(Rgb)

class tst_WellTable : public QObject
{
    Q_OBJECT

private slots:
    void colours_data();
    void colours();
    void everyWell_data();
    void everyWell();
    void wellsThatApplyWhatTheyShow();
    void otherWellsDifferByTwoToFortyEight();
    void position_data();
    void position();
    void gridSpacing();
};

// Each row gives the colour a well displays and the colour it applies, which may differ: well 33
// shows 128, 64, 0 but applies 130, 75, 0.
void tst_WellTable::colours_data()
{
    QTest::addColumn<int>("well");
    QTest::addColumn<Rgb>("shown");
    QTest::addColumn<Rgb>("applied");

    QTest::newRow("0, pink") << 0 << Rgb {255, 192, 192} << Rgb {255, 180, 180};
    QTest::newRow("7, white") << 7 << Rgb {255, 255, 255} << Rgb {255, 255, 255};
    QTest::newRow("9, light orange") << 9 << Rgb {255, 192, 128} << Rgb {255, 175, 125};
    QTest::newRow("15, end of row 1") << 15 << Rgb {224, 224, 224} << Rgb {200, 200, 200};
    QTest::newRow("16, red") << 16 << Rgb {255, 0, 0} << Rgb {255, 0, 0};
    QTest::newRow("25") << 25 << Rgb {192, 64, 0} << Rgb {180, 50, 0};
    QTest::newRow("33, the start colour") << 33 << Rgb {128, 64, 0} << Rgb {130, 75, 0};
    QTest::newRow("41, brown") << 41 << Rgb {50, 25, 0} << Rgb {50, 25, 0};
    QTest::newRow("46") << 46 << Rgb {64, 0, 64} << Rgb {75, 0, 75};
    QTest::newRow("47, black") << 47 << Rgb {0, 0, 0} << Rgb {0, 0, 0};
}

void tst_WellTable::colours()
{
    QFETCH(int, well);
    QFETCH(Rgb, shown);
    QFETCH(Rgb, applied);
    QCOMPARE(Wells[well].shown, shown);
    QCOMPARE(Wells[well].applied, applied);
}

// Both colours of every well, as typed into the tests' own table.
void tst_WellTable::everyWell_data()
{
    // The rows come from the tests' own table, so a changed number in the program's table shows up
    // as a failure of that one well.
    QTest::addColumn<int>("well");
    QTest::addColumn<Rgb>("shown");
    QTest::addColumn<Rgb>("applied");
    for (int k = 0; k < 48; ++k)
        QTest::addRow("well %d", k)
            << k << ExpectedWells[std::size_t(k)].shown << ExpectedWells[std::size_t(k)].applied;
}

void tst_WellTable::everyWell()
{
    QFETCH(int, well);
    QFETCH(Rgb, shown);
    QFETCH(Rgb, applied);
    // The rows stop at 48, so this catches a table that grew. It also comes before the indexing:
    // QCOMPARE returns on failure, and a shorter table is not read past its end.
    QCOMPARE(WellCount, 48);
    QCOMPARE(Wells[well].shown, shown);
    QCOMPARE(Wells[well].applied, applied);
}

void tst_WellTable::wellsThatApplyWhatTheyShow()
{
    // Indices are gathered in ascending order, so the expected list must be ascending too.
    QList<int> same;
    for (int k = 0; k < WellCount; ++k) {
        if (Wells[k].shown == Wells[k].applied)
            same << k;
    }
    QCOMPARE(same, QList<int>(WellsApplyingWhatTheyShow.begin(), WellsApplyingWhatTheyShow.end()));
}

void tst_WellTable::otherWellsDifferByTwoToFortyEight()
{
    // Both start at the opposite end of the range. If no channel differed, smallest would stay 255
    // and the final comparison would fail.
    int smallest = 255;
    int largest = 0;
    for (const Well &well : Wells) {
        for (int c = 0; c < 3; ++c) {
            QVERIFY(well.shown[c] >= 0 && well.shown[c] <= 255);
            QVERIFY(well.applied[c] >= 0 && well.applied[c] <= 255);
            const int difference = std::abs(well.shown[c] - well.applied[c]);
            // Equal channels are left out, or the minimum would be 0. Well 33 has differences 2,
            // 11 and 0, and the first two count.
            if (difference != 0) {
                smallest = std::min(smallest, difference);
                largest = std::max(largest, difference);
            }
        }
    }
    QCOMPARE(smallest, 2);
    QCOMPARE(largest, 48);
}

// Wells run row by row, eight to a row, 285 twips apart across and 315 down. Well 33 is column 1
// of row 4: left 60 + 285 = 345, top 1230 + 4 * 315 = 2490.
void tst_WellTable::position_data()
{
    QTest::addColumn<int>("well");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");

    QTest::newRow("0, top left") << 0 << 60 << 1230;
    QTest::newRow("1") << 1 << 345 << 1230;
    QTest::newRow("7, top right") << 7 << 2055 << 1230;
    QTest::newRow("8, second row") << 8 << 60 << 1545;
    QTest::newRow("33") << 33 << 345 << 2490;
    QTest::newRow("40, bottom left") << 40 << 60 << 2805;
    QTest::newRow("47, bottom right") << 47 << 2055 << 2805;
}

void tst_WellTable::position()
{
    QFETCH(int, well);
    QFETCH(int, left);
    QFETCH(int, top);
    QCOMPARE(wellLeft(well), left);
    QCOMPARE(wellTop(well), top);
}

// 15 twips between neighbours, across and down.
void tst_WellTable::gridSpacing()
{
    // The sizes are fixed first because the gaps below are worked out from them: 345 - (60 + 270)
    // across and 1545 - (1230 + 300) down, both 15.
    QCOMPARE(WellWidth, 270);
    QCOMPARE(WellHeight, 300);
    QCOMPARE(wellLeft(1) - (wellLeft(0) + WellWidth), 15);
    QCOMPARE(wellTop(8) - (wellTop(0) + WellHeight), 15);
}

QTEST_APPLESS_MAIN(tst_WellTable)
#include "tst_welltable.moc"
