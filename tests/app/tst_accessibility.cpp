// What a screen reader hears, and the keyboard: accessible names, access letters, Tab order.
#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "AppFixture.h"
#include "ShapeWidget.h"
#include "WellLabel.h"
#include "WellTable.h"

using namespace tintwave;
using namespace tintwave::testing;

namespace {

QString spokenName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QChar accessLetter(const QString &caption)
{
    const qsizetype at = caption.indexOf('&');
    return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toLower() : QChar();
}

} // namespace

class tst_Accessibility : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void channelControlsAreNamed_data();
    void channelControlsAreNamed();
    void wellsSwatchesAndPreviewAreNamed();
    void accessLettersAreUnique();
    void accessLettersReachTheCommands_data();
    void accessLettersReachTheCommands();
};

void tst_Accessibility::channelControlsAreNamed_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("name");
    const char *boxes[] = {"Top", "Bottom"};
    const char *channels[] = {"red", "green", "blue"};
    for (int b = 0; b < 2; ++b)
        for (int c = 0; c < 3; ++c) {
            const QString name = QString("%1 %2").arg(boxes[b], channels[c]);
            QTest::newRow(qPrintable(name)) << b << c << name;
        }
}

void tst_Accessibility::channelControlsAreNamed()
{
    QFETCH(int, box);
    QFETCH(int, channel);
    QFETCH(QString, name);
    AppFixture f;
    QVERIFY(f.start());
    QCOMPARE(spokenName(f.window->textBox(box, channel)), name);
    QCOMPARE(spokenName(f.window->scrollBar(box, channel)), name);
    QAccessibleInterface *bar
        = QAccessible::queryAccessibleInterface(f.window->scrollBar(box, channel));
    QVERIFY(bar->valueInterface());
    QCOMPARE(bar->valueInterface()->currentValue().toInt(), f.values()[box * 3 + channel]);
}

void tst_Accessibility::wellsSwatchesAndPreviewAreNamed()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QCOMPARE(spokenName(w.well(0)), QString("Well 1: red 255, green 180, blue 180"));
    QCOMPARE(spokenName(w.well(47)), QString("Well 48: red 0, green 0, blue 0"));
    QSet<QString> names;
    for (WellLabel *well : w.wells())
        names.insert(spokenName(well));
    QCOMPARE(names.size(), WellCount);
    QCOMPARE(spokenName(w.mixSwatch(0)),
             QString("Top colour: red 130, green 75, blue 0, selected"));
    QCOMPARE(spokenName(w.mixSwatch(1)), QString("Bottom colour: red 255, green 255, blue 100"));
    QCOMPARE(spokenName(w.swatch(1, 0)), QString("Bottom red swatch: 255"));
    QCOMPARE(spokenName(w.previewFrame()),
             QString("Preview: vertical mirrored blend from red 130, green 75, "
                     "blue 0 to red 255, green 255, blue 100"));
    // The names follow the blend and the selection.
    w.favoriteAction(2)->trigger();
    QTest::mouseClick(w.bottomButton(), Qt::LeftButton);
    QVERIFY(
        spokenName(w.previewFrame()).startsWith("Preview: horizontal mirrored blend from red 62"));
    QVERIFY(spokenName(w.mixSwatch(1)).endsWith(", selected"));
    QVERIFY(!spokenName(w.mixSwatch(0)).endsWith(", selected"));
}

void tst_Accessibility::accessLettersAreUnique()
{
    AppFixture f;
    FrmBlend &w = *f.window;
    // Buttons, option buttons and the menu bar share the window's Alt letters.
    QStringList captions;
    for (QAbstractButton *b : w.findChildren<QAbstractButton *>())
        if (qobject_cast<QPushButton *>(b) || qobject_cast<QRadioButton *>(b))
            captions << b->text();
    for (QAction *a : w.menuBar()->actions())
        captions << a->text();
    QSet<QChar> letters;
    for (const QString &c : captions) {
        const QChar l = accessLetter(c);
        QVERIFY2(!l.isNull(), qPrintable(c));
        QVERIFY2(!letters.contains(l), qPrintable(c));
        letters.insert(l);
    }
    QCOMPARE(letters.size(), 14);
    // Within each menu too.
    for (QAction *top : w.menuBar()->actions()) {
        if (!top->menu())
            continue;
        QSet<QChar> inMenu;
        for (QAction *a : top->menu()->actions())
            if (!a->isSeparator()) {
                QVERIFY(!inMenu.contains(accessLetter(a->text())));
                inMenu.insert(accessLetter(a->text()));
            }
    }
}

void tst_Accessibility::accessLettersReachTheCommands_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("effect");
    QTest::newRow("Alt+B") << int(Qt::Key_B) << "bottom selected";
    QTest::newRow("Alt+O") << int(Qt::Key_O) << "horizontal";
    QTest::newRow("Alt+L") << int(Qt::Key_L) << "linear";
    QTest::newRow("Alt+E") << int(Qt::Key_E) << "reversed";
}

void tst_Accessibility::accessLettersReachTheCommands()
{
    QFETCH(int, key);
    QFETCH(QString, effect);
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    // A button's access letter clicks it the way a short animated press does.
    if (effect == "bottom selected")
        QTRY_COMPARE(w.selectedBox(), 1);
    else if (effect == "horizontal")
        QTRY_COMPARE(w.orientation(), short(1));
    else if (effect == "linear")
        QTRY_COMPARE(w.effect(), short(-1));
    else
        QTRY_COMPARE(f.values(), (std::array<int, 6> {255, 255, 100, 130, 75, 0}));
}

QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
