// The eight favourites, exactly as the Favorites menu offers them.
#include "ExpectedTables.h"
#include "FavoriteTable.h"

#include <QtTest>

using namespace tintwave;
using namespace tintwave::testing;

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
    for (std::size_t i = 0; i < ExpectedFavorites.size(); ++i) {
        const ExpectedFavorite &f = ExpectedFavorites[i];
        QTest::newRow(f.caption) << int(i) << QByteArray(f.caption) << f.channels
                                 << int(f.orientation) << int(f.effect);
    }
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
