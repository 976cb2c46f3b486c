// Favourites, Reverse, Randomize and the code line on the clipboard, on the real window.
#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <cmath>

#include "AppFixture.h"
#include "ExpectedTables.h"
#include "ShapeWidget.h"

using namespace tintwave;
using namespace tintwave::testing;

namespace {

// Hands out a fixed sequence and counts what was asked of it.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(std::vector<double> values, int *draws, int *reseeds,
                            std::vector<double> *seeds = nullptr)
        : m_values(std::move(values)), m_draws(draws), m_reseeds(reseeds), m_seeds(seeds)
    { }
    void reseed(double secondsSinceMidnight) override
    {
        ++*m_reseeds;
        if (m_seeds)
            m_seeds->push_back(secondsSinceMidnight);
    }
    double next() override
    {
        const double r = m_values[size_t(*m_draws) % m_values.size()];
        ++*m_draws;
        return r;
    }

private:
    std::vector<double> m_values;
    int *m_draws;
    int *m_reseeds;
    std::vector<double> *m_seeds;
};

// A time of day that plays a fixed list of readings, one a call.
FrmBlend::TimeOfDay scriptedClock(std::vector<double> readings)
{
    auto calls = std::make_shared<std::size_t>(0);
    return [readings = std::move(readings), calls] {
        return readings[(*calls)++ % readings.size()];
    };
}

} // namespace

class tst_Commands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void favorite_data();
    void favorite();
    void favoriteAlreadyShownMovesNothing();
    void roseCylinderThenAnother();
    void reverseTwiceRestores();
    void reverseEqualColours();
    void reverseKeepsSettings();
    void randomizeDrawsSixInOrder_data();
    void randomizeDrawsSixInOrder();
    void randomizeEdges();
    void randomizeReseedsWithTheTimeOfDay();
    void randomizeClicksWithinASecondDiffer();
    void codeLine_data();
    void codeLine();
    void twoCopiesLeaveOneLine();
    void clipboardRefusingTheLine();
};

void tst_Commands::favorite_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(ExpectedFavorites.size()); ++i)
        QTest::newRow(ExpectedFavorites[std::size_t(i)].caption) << i;
}

void tst_Commands::favorite()
{
    QFETCH(int, index);
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // Start from something else, so that every channel can move.
    f.setValues({1, 2, 3, 4, 5, 6});
    const int painted = f.paintCount();
    w.controls().favoriteActions[index]->trigger();
    const ExpectedFavorite &fav = ExpectedFavorites[std::size_t(index)];
    QCOMPARE(f.values(), fav.channels);
    QStringList texts;
    for (int v : fav.channels)
        texts << QString::number(v);
    QCOMPARE(f.texts(), texts);
    QCOMPARE(w.orientation(), fav.orientation);
    QCOMPARE(w.effect(), fav.effect);
    QCOMPARE(w.controls().horizontalOption()->isChecked(), fav.orientation == 1);
    QCOMPARE(w.controls().verticalOption()->isChecked(), fav.orientation == -1);
    QCOMPARE(w.controls().mirroredOption()->isChecked(), fav.effect == 1);
    QCOMPARE(w.controls().linearOption()->isChecked(), fav.effect == -1);
    QCOMPARE(f.paintCount(), painted + 1);
    QVERIFY(!w.presetHold());
    QVERIFY(f.messages.empty());
    QVERIFY2(f.previewMismatches() == 0, qPrintable(f.lastMismatch));
}

void tst_Commands::favoriteAlreadyShownMovesNothing()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QTest::mouseClick(w.controls().bottomButton, Qt::LeftButton);
    w.controls().textBox(1, 1)->setFocus();
    QList<QSignalSpy *> spies;
    for (int i = 0; i < 6; ++i)
        spies << new QSignalSpy(w.controls().scrollBar(i / 3, i % 3), &QScrollBar::valueChanged);
    const int painted = f.paintCount();
    w.controls().favoriteActions[0]->trigger(); // Gold Bar is the start blend
    for (QSignalSpy *spy : spies)
        QCOMPARE(spy->count(), 0);
    qDeleteAll(spies);
    QCOMPARE(w.selectedBox(), 1);
    QCOMPARE(QApplication::focusWidget(), w.controls().textBox(1, 1));
    QCOMPARE(f.paintCount(), painted + 1);
}

void tst_Commands::roseCylinderThenAnother()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    w.controls().favoriteActions[2]->trigger();
    QVERIFY(w.controls().horizontalOption()->isChecked());
    QVERIFY(!w.controls().verticalOption()->isChecked());
    QCOMPARE(w.orientation(), short(1));
    w.controls().favoriteActions[3]->trigger();
    QVERIFY(w.controls().verticalOption()->isChecked());
    QVERIFY(!w.controls().horizontalOption()->isChecked());
    QVERIFY(w.controls().linearOption()->isChecked());
    QCOMPARE(w.orientation(), short(-1));
    QCOMPARE(w.effect(), short(-1));
}

void tst_Commands::reverseTwiceRestores()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    int painted = f.paintCount();
    QTest::mouseClick(w.controls().reverseButton, Qt::LeftButton);
    QCOMPARE(f.values(), (std::array<int, 6> {255, 255, 100, 130, 75, 0}));
    QCOMPARE(f.paintCount(), painted + 1);
    QCOMPARE(f.texts(), QStringList({"255", "255", "100", "130", "75", "0"}));
    QVERIFY2(f.previewMismatches() == 0, qPrintable(f.lastMismatch));
    painted = f.paintCount();
    QTest::mouseClick(w.controls().reverseButton, Qt::LeftButton);
    QCOMPARE(f.values(), (std::array<int, 6> {130, 75, 0, 255, 255, 100}));
    QCOMPARE(f.paintCount(), painted + 1);
}

void tst_Commands::reverseEqualColours()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    f.setValues({9, 8, 7, 9, 8, 7});
    QTest::mouseClick(w.controls().topButton, Qt::LeftButton);
    const int selected = w.selectedBox();
    QList<QWidget *> focusTrail;
    QObject trailContext; // goes before the list does
    QObject::connect(qApp, &QApplication::focusChanged, &trailContext,
                     [&](QWidget *, QWidget *now) { focusTrail << now; });
    const int painted = f.paintCount();
    // Through the method: a click on the button would take the focus itself.
    w.reverseColours();
    QCOMPARE(f.values(), (std::array<int, 6> {9, 8, 7, 9, 8, 7}));
    QVERIFY(focusTrail.isEmpty());
    QCOMPARE(w.selectedBox(), selected);
    QCOMPARE(f.paintCount(), painted + 1);
}

void tst_Commands::reverseKeepsSettings()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QTest::mouseClick(w.controls().horizontalOption(), Qt::LeftButton);
    QTest::mouseClick(w.controls().linearOption(), Qt::LeftButton);
    QTest::mouseClick(w.controls().reverseButton, Qt::LeftButton);
    QVERIFY(w.controls().horizontalOption()->isChecked());
    QVERIFY(w.controls().linearOption()->isChecked());
    QCOMPARE(w.orientation(), short(1));
    QCOMPARE(w.effect(), short(-1));
    QVERIFY(!w.presetHold());
    QVERIFY(!w.blendHold());
}

void tst_Commands::randomizeDrawsSixInOrder_data()
{
    // Six numbers from the generator, and the channels they must give: r * 255 rounded to the
    // nearest, an exact half to the even neighbour. Each product below is what r * 255 is in
    // binary floating point, worked out by hand: 0.1 * 255 comes out as exactly 25.5.
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QList<int>>("channels");
    QTest::newRow("tenths: 25.5, 51, 76.5, 102, 127.5, 153")
        << QList<double> {0.1, 0.2, 0.3, 0.4, 0.5, 0.6} << QList<int> {26, 51, 76, 102, 128, 153};
    QTest::newRow("exact halves: 0.5, 1.5, 2.5, 3.5, 100.5, 254.5")
        << QList<double> {0.5 / 255, 1.5 / 255, 2.5 / 255, 3.5 / 255, 100.5 / 255, 254.5 / 255}
        << QList<int> {0, 2, 2, 4, 100, 254};
    QTest::newRow("near the ends: 0, 254.99999999999997, 254.999745, 0.51, 254.49, 127.5")
        << QList<double> {0.0, std::nextafter(1.0, 0.0), 0.999999, 0.002, 0.998, 127.5 / 255}
        << QList<int> {0, 255, 255, 1, 254, 128};
}

void tst_Commands::randomizeDrawsSixInOrder()
{
    QFETCH(QList<double>, draws);
    QFETCH(QList<int>, channels);
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    int taken = 0, reseeds = 0;
    w.setRandomSource(std::make_unique<ScriptedRandom>(
        std::vector<double>(draws.begin(), draws.end()), &taken, &reseeds));
    const int painted = f.paintCount();
    QTest::mouseClick(w.controls().randomButton, Qt::LeftButton);
    QCOMPARE(taken, 6);
    QCOMPARE(reseeds, 1);
    std::array<int, 6> expected {};
    std::copy(channels.begin(), channels.end(), expected.begin());
    QCOMPARE(f.values(), expected);
    QStringList texts;
    for (int v : channels)
        texts << QString::number(v);
    QCOMPARE(f.texts(), texts);
    QCOMPARE(f.paintCount(), painted + 1);
    QVERIFY(f.messages.empty());
    QVERIFY(!w.presetHold());
    QVERIFY(!w.blendHold());
    QVERIFY2(f.previewMismatches() == 0, qPrintable(f.lastMismatch));
    QTest::mouseClick(w.controls().randomButton, Qt::LeftButton);
    QCOMPARE(taken, 12);
    QCOMPARE(reseeds, 2);
}

void tst_Commands::randomizeEdges()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    int draws = 0, reseeds = 0;
    const double belowOne = std::nextafter(1.0, 0.0);
    w.setRandomSource(std::make_unique<ScriptedRandom>(
        std::vector<double> {0.5 / 255, belowOne, 0.0, 0.002, 0.998, 0.999}, &draws, &reseeds));
    w.randomizeColours();
    QCOMPARE(f.values(), (std::array<int, 6> {0, 255, 0, 1, 254, 255}));
    // The default source stays within range over many clicks.
    w.setRandomSource(std::make_unique<TimeSeededRandom>());
    for (int i = 0; i < 200; ++i) {
        w.randomizeColours();
        for (int v : f.values())
            QVERIFY(v >= 0 && v <= 255);
    }
    QVERIFY(f.messages.empty());
    const QStringList t = f.texts();
    const auto v = f.values();
    for (int i = 0; i < 6; ++i)
        QCOMPARE(t[i], QString::number(v[i]));
}

// Every click reseeds with the time of day as the clock reads it then, fraction and all.
void tst_Commands::randomizeReseedsWithTheTimeOfDay()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    int draws = 0, reseeds = 0;
    std::vector<double> seeds;
    w.setRandomSource(
        std::make_unique<ScriptedRandom>(std::vector<double> {0.5}, &draws, &reseeds, &seeds));
    const std::vector<double> readings {45000.125, 45000.625, 0.0009765625, 86399.99951171875};
    w.setTimeOfDay(scriptedClock(readings));
    for (std::size_t i = 0; i < readings.size(); ++i)
        QTest::mouseClick(w.controls().randomButton, Qt::LeftButton);
    QCOMPARE(seeds, readings);
    QCOMPARE(draws, 24);
}

// Two clicks within one second give different colours: the reseed takes the fraction of the
// second, and the program's generator starts a different sequence for it. The same reading
// twice gives the same colours again.
void tst_Commands::randomizeClicksWithinASecondDiffer()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    w.setTimeOfDay(scriptedClock({45000.125, 45000.625, 45000.125}));
    w.randomizeColours();
    const auto first = f.values();
    w.randomizeColours();
    const auto second = f.values();
    w.randomizeColours();
    QVERIFY(first != second);
    QCOMPARE(f.values(), first);

    // With the real clock: two clicks straight after each other.
    w.setTimeOfDay(nullptr);
    QTest::mouseClick(w.controls().randomButton, Qt::LeftButton);
    const auto third = f.values();
    QTest::mouseClick(w.controls().randomButton, Qt::LeftButton);
    QVERIFY(f.values() != third);
}

void tst_Commands::codeLine_data()
{
    QTest::addColumn<int>("favorite");
    QTest::addColumn<QString>("paste"); // pasted into Rnum(0) after the favourite, if any
    QTest::addColumn<QString>("line");
    QTest::newRow("start blend") << -1 << ""
                                 << "Tintwave FormName, 130, 75, 0, 255, 255, 100,-1, 1\r";
    QTest::newRow("gold bar") << 0 << ""
                              << "Tintwave FormName, 130, 75, 0, 255, 255, 100,-1, 1\r";
    QTest::newRow("rose cylinder") << 2 << ""
                                   << "Tintwave FormName, 62, 0, 123, 245, 15, 122, 1, 1\r";
    QTest::newRow("vertical linear") << 3 << ""
                                     << "Tintwave FormName, 135, 0, 255, 255, 255, 163,-1,-1\r";
    QTest::newRow("metal bar 0 and 255") << 6 << ""
                                         << "Tintwave FormName, 50, 50, 50, 255, 255, 255,-1, 1\r";
    // The line follows the texts: a standing 7.4 while the channel is 7, a pasted 007 over 7.
    QTest::newRow("standing 7.4") << -2 << "7.4"
                                  << "Tintwave FormName, 7.4, 75, 0, 255, 255, 100,-1, 1\r";
    QTest::newRow("standing 007") << -2 << "007"
                                  << "Tintwave FormName, 7, 75, 0, 255, 255, 100,-1, 1\r";
}

void tst_Commands::codeLine()
{
    QFETCH(int, favorite);
    QFETCH(QString, paste);
    QFETCH(QString, line);
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    if (favorite >= 0)
        w.controls().favoriteActions[favorite]->trigger();
    if (favorite == -2) {
        w.controls().scrollBar(0, 0)->setValue(7);
        w.controls().textBox(0, 0)->setFocus();
        w.controls().textBox(0, 0)->selectAll();
        QGuiApplication::clipboard()->setText(paste);
        QTest::keyClick(w.controls().textBox(0, 0), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(w.controls().textBox(0, 0)->text(), paste);
        QCOMPARE(w.controls().scrollBar(0, 0)->value(), 7);
    }
    const auto valuesBefore = f.values();
    const int painted = f.paintCount();
    QWidget *focus = QApplication::focusWidget();
    w.controls().copyAction->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), line);
    QCOMPARE(w.copiedCaption(), "Last Code Copied:  " + line);
    QCOMPARE(w.controls().copiedLabel->text(), "Last Code Copied:  " + line.chopped(1));
    // Copying changes nothing else.
    QCOMPARE(f.values(), valuesBefore);
    QCOMPARE(f.paintCount(), painted);
    QCOMPARE(QApplication::focusWidget(), focus);
    if (favorite == -1) {
        QCOMPARE(line.size(), 51);
        QCOMPARE(w.copiedCaption().size(), 70);
    }
    if (favorite == 2)
        QCOMPARE(line.size(), 50);
}

void tst_Commands::twoCopiesLeaveOneLine()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // Another program's copy in more formats than text: the copy leaves the line alone.
    auto *before = new QMimeData;
    before->setText("something else");
    before->setHtml("<b>something else</b>");
    before->setData("application/x-other", "bytes");
    QGuiApplication::clipboard()->setMimeData(before);
    w.controls().copyAction->trigger();
    w.controls().copyAction->trigger();
    const QMimeData *after = QGuiApplication::clipboard()->mimeData();
    QVERIFY(after);
    QCOMPARE(after->formats(), QStringList {"text/plain"});
    const QString text = QGuiApplication::clipboard()->text();
    QCOMPARE(text, QString("Tintwave FormName, 130, 75, 0, 255, 255, 100,-1, 1\r"));
    QCOMPARE(text.count('\r'), 1);
    QVERIFY(!text.contains('\n'));
    QCOMPARE(w.copiedCaption().count("Tintwave"), 1);
}

void tst_Commands::clipboardRefusingTheLine()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    w.controls().copyAction->trigger();
    const QString caption = w.copiedCaption();
    const QString shown = w.controls().copiedLabel->text();
    QStringList offered;
    w.setClipboardWriter([&](const QString &line) {
        offered << line;
        return false; // another program holds the clipboard
    });
    w.controls().favoriteActions[2]->trigger();
    w.controls().copyAction->trigger();
    QCOMPARE(offered, QStringList({"Tintwave FormName, 62, 0, 123, 245, 15, 122, 1, 1\r"}));
    QCOMPARE(int(f.messages.size()), 1);
    QCOMPARE(f.messages[0].title, QString("Copy to Clipboard"));
    QVERIFY(f.messages[0].text.contains("could not be put on the clipboard"));
    // The label still shows the last line that did reach the clipboard.
    QCOMPARE(w.copiedCaption(), caption);
    QCOMPARE(w.controls().copiedLabel->text(), shown);
    w.setClipboardWriter(nullptr);
    w.controls().copyAction->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), offered[0]);
}

QTEST_MAIN(tst_Commands)
#include "tst_commands.moc"
