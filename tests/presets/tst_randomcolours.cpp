// Random channel values: the rounding of r * 255 and the reseedable source of r.
#include "RandomColours.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

using namespace tintwave;

class tst_RandomColours : public QObject
{
    Q_OBJECT

private slots:
    void channel_data();
    void channel();
    void channelStaysInRange();
    void drawsLieInUnitInterval_data();
    void drawsLieInUnitInterval();
    void sameSeedSameSequence();
    void seedsOneBitApartDiffer();
    void secondsSinceMidnightInADay();
    void secondsSinceMidnightKeepsTheFraction();
};

namespace {

std::vector<double> draws(TimeSeededRandom &random, int count)
{
    std::vector<double> numbers;
    for (int i = 0; i < count; ++i)
        numbers.push_back(random.next());
    return numbers;
}

} // namespace

void tst_RandomColours::channel_data()
{
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("channel");

    // The products below are exact halves in binary, so they test the half-to-even rule.
    QTest::newRow("0") << 0.0 << 0;
    QTest::newRow("half of the first step") << 0.5 / 255 << 0;
    QTest::newRow("just above half of the first step") << std::nextafter(0.5 / 255, 1.0) << 1;
    QTest::newRow("1.5 steps") << 1.5 / 255 << 2;
    QTest::newRow("2.5 steps") << 2.5 / 255 << 2;
    QTest::newRow("one half") << 0.5 << 128; // 127.5
    QTest::newRow("254.5 steps") << 254.5 / 255 << 254;
    QTest::newRow("just below 1") << std::nextafter(1.0, 0.0) << 255;
    QTest::newRow("1 clamps") << 1.0 << 255;
    QTest::newRow("above 1 clamps") << 2.0 << 255;
    QTest::newRow("below 0 clamps") << -0.5 << 0;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void tst_RandomColours::channel()
{
    QFETCH(double, r);
    QFETCH(int, channel);
    QCOMPARE(randomChannel(r), channel);
}

// Over the whole unit interval: every channel comes up, none outside 0..255, and 0 and 255 cover
// half a step each.
void tst_RandomColours::channelStaysInRange()
{
    constexpr int Steps = 255 * 64;
    std::array<int, 256> hits {};
    for (int i = 0; i < Steps; ++i) {
        const int c = randomChannel((i + 0.5) / Steps);
        QVERIFY2(c >= 0 && c <= 255, qPrintable(QString::number(c)));
        ++hits[std::size_t(c)];
    }
    QCOMPARE(hits[0], 32);
    QCOMPARE(hits[255], 32);
    for (std::size_t c = 1; c < 255; ++c)
        QCOMPARE(hits[c], 64);
}

void tst_RandomColours::drawsLieInUnitInterval_data()
{
    QTest::addColumn<double>("seed");
    QTest::newRow("midnight") << 0.0;
    QTest::newRow("noon") << 43200.0;
    QTest::newRow("with fraction") << 61234.5678;
    QTest::newRow("last moment") << std::nextafter(86400.0, 0.0);
}

void tst_RandomColours::drawsLieInUnitInterval()
{
    QFETCH(double, seed);
    TimeSeededRandom random;
    random.reseed(seed);
    double smallest = 1;
    double largest = 0;
    for (double r : draws(random, 100000)) {
        QVERIFY(r >= 0 && r < 1);
        smallest = std::min(smallest, r);
        largest = std::max(largest, r);
    }
    // Spread over the interval, not stuck near one end.
    QVERIFY(smallest < 0.001);
    QVERIFY(largest > 0.999);
}

// A reseed forgets what came before it.
void tst_RandomColours::sameSeedSameSequence()
{
    TimeSeededRandom first;
    first.reseed(45000.25);
    const auto expected = draws(first, 12);

    TimeSeededRandom second;
    second.reseed(1.0);
    draws(second, 7);
    second.reseed(45000.25);
    QCOMPARE(draws(second, 12), expected);

    first.reseed(45000.25);
    QCOMPARE(draws(first, 12), expected);
}

void tst_RandomColours::seedsOneBitApartDiffer()
{
    TimeSeededRandom a;
    TimeSeededRandom b;
    a.reseed(45000.25);
    b.reseed(std::nextafter(45000.25, 86400.0));
    QVERIFY(draws(a, 6) != draws(b, 6));
}

void tst_RandomColours::secondsSinceMidnightInADay()
{
    const double s = secondsSinceMidnight();
    QVERIFY2(s >= 0 && s < 86401, qPrintable(QString::number(s, 'f', 6)));
}

// Two readings a few milliseconds apart differ by those milliseconds, not by a whole second or
// nothing.
void tst_RandomColours::secondsSinceMidnightKeepsTheFraction()
{
    const double first = secondsSinceMidnight();
    QTest::qSleep(5);
    const double second = secondsSinceMidnight();
    if (second < first)
        QSKIP("midnight passed between the readings");
    const double apart = second - first;
    QVERIFY2(apart >= 0.004 && apart < 0.5, qPrintable(QString::number(apart, 'f', 6)));
}

QTEST_APPLESS_MAIN(tst_RandomColours)
#include "tst_randomcolours.moc"
