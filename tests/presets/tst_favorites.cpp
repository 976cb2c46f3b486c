// The eight favourites, exactly as the Favorites menu offers them.
#include "FavoriteTable.h"

#include <QtTest>

using namespace tintwave;

using Channels = std::array<int, 6>;
Q_DECLARE_METATYPE(Channels)

class tst_Favorites : public QObject
{
    Q_OBJECT

private slots:
    void favorite_data();
    void favorite();
};

void tst_Favorites::favorite_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QByteArray>("caption");
    QTest::addColumn<Channels>("channels");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("effect");

    // The first is the blend the window starts with.
    QTest::newRow("1, the start blend")
        << 0 << QByteArray("&1) Gold Bar") << Channels {130, 75, 0, 255, 255, 100} << -1 << 1;
    QTest::newRow("2") << 1 << QByteArray("&2) Morning Ocean")
                       << Channels {225, 114, 162, 95, 108, 233} << -1 << -1;
    QTest::newRow("3") << 2 << QByteArray("&3) Rose Cylinder")
                       << Channels {62, 0, 123, 245, 15, 122} << 1 << 1;
    QTest::newRow("4") << 3 << QByteArray("&4) Sunset") << Channels {135, 0, 255, 255, 255, 163}
                       << -1 << -1;
    QTest::newRow("5") << 4 << QByteArray("&5) Green Meadow") << Channels {140, 255, 190, 0, 25, 25}
                       << -1 << -1;
    QTest::newRow("6") << 5 << QByteArray("&6) Citrus") << Channels {255, 128, 0, 255, 0, 255} << -1
                       << -1;
    QTest::newRow("7") << 6 << QByteArray("&7) Metal Bar") << Channels {50, 50, 50, 255, 255, 255}
                       << -1 << 1;
    QTest::newRow("8") << 7 << QByteArray("&8) Lemon Lime") << Channels {238, 253, 131, 79, 130, 19}
                       << -1 << -1;
}

void tst_Favorites::favorite()
{
    QFETCH(int, index);
    QFETCH(QByteArray, caption);
    QFETCH(Channels, channels);
    QFETCH(int, orientation);
    QFETCH(int, effect);

    const Favorite &favorite = Favorites[std::size_t(index)];
    QCOMPARE(QByteArray(favorite.caption), caption);
    QCOMPARE(favorite.channels, channels);
    QCOMPARE(int(favorite.orientation), orientation);
    QCOMPARE(int(favorite.effect), effect);
}

QTEST_APPLESS_MAIN(tst_Favorites)
#include "tst_favorites.moc"
