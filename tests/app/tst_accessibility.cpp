// What a screen reader hears, and the keyboard: accessible names, access letters, Tab order.
#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <QAccessibleActionInterface>
#include <QMenu>

#include <functional>

#include "AppFixture.h"
#include "ExpectedTables.h"
#include "MiniWindow.h"
#include "SampleWindow.h"
#include "ShapeWidget.h"

using namespace tintwave;
using namespace tintwave::testing;

namespace {

// Reads the name through the accessibility interface, the same route a screen reader uses, and not
// from a widget property. An object without an interface gives an empty string, so a comparison
// with the expected name fails instead of following a null pointer.
QString spokenName(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// Returns the character after the first ampersand, in lower case so that captions can be compared:
// "E&xit" gives x. A caption with no ampersand, or with one as its last character, gives the null
// QChar. Only the first ampersand counts, so no literal one may stand before the letter.
QChar accessLetter(const QString &caption)
{
    const qsizetype at = caption.indexOf('&');
    return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toLower() : QChar();
}

} // namespace

// Qt Test runs each private slot as a test and pairs it with the slot of the same name plus _data,
// which supplies its rows, so the two names must change together. Each test builds its own
// AppFixture, so no channel value, selection or focus carries over from one row to the next.
class tst_Accessibility : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void channelControlsAreNamed_data();
    void channelControlsAreNamed();
    void wellsSwatchesAndPreviewAreNamed();
    void namesFollowEachValue_data();
    void namesFollowEachValue();
    void accessLettersAreUnique();
    void accessLettersReachTheCommands_data();
    void accessLettersReachTheCommands();
    void wellsArePressableButtons_data();
    void wellsArePressableButtons();
    void wellsAreReachedFromTheWindow();
    void namesAndDescriptions();
    void menuItemsNameTheirLetter_data();
    void menuItemsNameTheirLetter();
    void miniWindowButtonShowsFocusAndTakesKeys_data();
    void miniWindowButtonShowsFocusAndTakesKeys();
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
            // The row's label is also the expected name, so a failing row says which control was
            // read wrongly. Box 1 with channel 2 gives "Bottom blue".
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
    QCOMPARE(spokenName(f.window->controls().textBox(box, channel)), name);
    QCOMPARE(spokenName(f.window->controls().scrollBar(box, channel)), name);
    QAccessibleInterface *bar
        = QAccessible::queryAccessibleInterface(f.window->controls().scrollBar(box, channel));
    QVERIFY(bar->valueInterface());
    // The fixture's values lie in one flat array, the top box's three channels first. Bottom green
    // is 1 * 3 + 1 = 4, which holds 255 at the start. The bar must offer its value as a number
    // besides its name, and that number has to agree with the channel.
    QCOMPARE(bar->valueInterface()->currentValue().toInt(), f.values()[box * 3 + channel]);
}

void tst_Accessibility::wellsSwatchesAndPreviewAreNamed()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // Spoken numbers count from 1 while the array counts from 0, so wells[0] is "Well 1" and
    // wells[47] is "Well 48". These two texts are written out in full, so the wording is pinned
    // apart from the table that the loop below relies on.
    QCOMPARE(spokenName(w.controls().wells[0]), QString("Well 1: red 255, green 180, blue 180"));
    QCOMPARE(spokenName(w.controls().wells[47]), QString("Well 48: red 0, green 0, blue 0"));
    // Every well is read with the colour a click applies.
    for (int k = 0; k < 48; ++k) {
        const auto &c = ExpectedWells[std::size_t(k)].applied;
        QCOMPARE(
            spokenName(w.controls().wells[std::size_t(k)]),
            QString("Well %1: red %2, green %3, blue %4").arg(k + 1).arg(c[0]).arg(c[1]).arg(c[2]));
    }
    QCOMPARE(spokenName(w.controls().mixSwatch(0)),
             QString("Top colour: red 130, green 75, blue 0, selected"));
    QCOMPARE(spokenName(w.controls().mixSwatch(1)),
             QString("Bottom colour: red 255, green 255, blue 100"));
    QCOMPARE(spokenName(w.controls().swatch(1, 0)), QString("Bottom red swatch: 255"));
    QCOMPARE(spokenName(w.controls().previewFrame),
             QString("Preview: vertical mirrored blend from red 130, green 75, "
                     "blue 0 to red 255, green 255, blue 100"));
    // The names follow the blend and the selection.
    w.controls().favoriteActions[2]->trigger();
    // This click comes after the favourite has been triggered, so the checks below see a new blend
    // and a new selection together. The last two checks form a pair: the mark has to appear on the
    // bottom swatch and also leave the top one.
    QTest::mouseClick(w.controls().bottomButton, Qt::LeftButton);
    QVERIFY(spokenName(w.controls().previewFrame)
                .startsWith("Preview: horizontal mirrored blend from red 62"));
    QVERIFY(spokenName(w.controls().mixSwatch(1)).endsWith(", selected"));
    QVERIFY(!spokenName(w.controls().mixSwatch(0)).endsWith(", selected"));
}

void tst_Accessibility::namesFollowEachValue_data()
{
    QTest::addColumn<QString>("change");
    // These strings are matched letter for letter in the test. One that matches neither a channel
    // nor an option falls through to its last branch, which clicks Bot, so a new kind of change
    // needs a branch of its own.
    for (const char *change : {"top red", "top green", "top blue", "bottom red", "bottom green",
                               "bottom blue", "horizontal", "linear", "Bot"})
        QTest::newRow(change) << QString(change);
}

// The names are built again only for what changed: each one value that changes alone shows in
// every name that tells it.
void tst_Accessibility::namesFollowEachValue()
{
    QFETCH(QString, change);
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // The expected values are copied before the change and then altered by hand. The names are
    // compared with what the change should give, not with values read back from the window
    // afterwards.
    std::array<int, 6> v = f.values();
    const QStringList channels {"top red",    "top green",    "top blue",
                                "bottom red", "bottom green", "bottom blue"};
    QString orientation = "vertical", effect = "mirrored";
    int selected = 0;
    // The position in the list gives both box and channel: "bottom green" is 4, so box 4 / 3 = 1
    // and channel 4 % 3 = 1. The value 33 differs from all six starting values (130, 75, 0, 255,
    // 255, 100), so setValue makes a real change in each row.
    if (const int i = int(channels.indexOf(change)); i >= 0) {
        v[i] = 33;
        w.controls().scrollBar(i / 3, i % 3)->setValue(33);
        // A scroll bar of the bottom box selects it.
        selected = i / 3;
    } else if (change == "horizontal") {
        QTest::mouseClick(w.controls().horizontalOption(), Qt::LeftButton);
        orientation = "horizontal";
    } else if (change == "linear") {
        QTest::mouseClick(w.controls().linearOption(), Qt::LeftButton);
        effect = "linear";
    } else {
        QTest::mouseClick(w.controls().bottomButton, Qt::LeftButton);
        selected = 1;
    }
    const char *boxes[] = {"Top", "Bottom"};
    const char *names[] = {"red", "green", "blue"};
    // Both boxes are read in each row, not just the one that changed. A name that took the wrong
    // channel's value, or a selection mark left behind on the other box, fails here too.
    for (int box = 0; box < 2; ++box) {
        QCOMPARE(spokenName(w.controls().mixSwatch(box)),
                 QString("%1 colour: red %2, green %3, blue %4%5")
                     .arg(boxes[box])
                     .arg(v[box * 3])
                     .arg(v[box * 3 + 1])
                     .arg(v[box * 3 + 2])
                     .arg(selected == box ? ", selected" : ""));
        ShapeWidget *swatches[] = {w.controls().swatch(box, 0), w.controls().swatch(box, 1),
                                   w.controls().swatch(box, 2)};
        for (int c = 0; c < 3; ++c)
            QCOMPARE(spokenName(swatches[c]),
                     QString("%1 %2 swatch: %3").arg(boxes[box], names[c]).arg(v[box * 3 + c]));
    }
    // The two-string arg call fills %1 and %2 in one step, and each later call fills the lowest
    // marker left, so the order of the calls has to follow the order of the markers.
    QCOMPARE(spokenName(w.controls().previewFrame),
             QString("Preview: %1 %2 blend from red %3, green %4, blue %5 to red %6, green %7, "
                     "blue %8")
                 .arg(orientation, effect)
                 .arg(v[0])
                 .arg(v[1])
                 .arg(v[2])
                 .arg(v[3])
                 .arg(v[4])
                 .arg(v[5]));
}

void tst_Accessibility::accessLettersAreUnique()
{
    // The fixture is not started here: the captions are read straight from the window's controls
    // and need no visible window.
    AppFixture f;
    FrmBlend &w = *f.window;
    // Buttons, option buttons and the menu bar share the window's Alt letters.
    QStringList captions;
    // findChildren searches the whole tree of children, so buttons nested in other widgets are
    // found as well. The casts let through push buttons and option buttons, including classes
    // derived from them, and leave other kinds of button out.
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
    // Each caption has added a letter of its own by now, so this is also the number of captions. A
    // button or menu that is added or dropped changes the count, and the number here must change
    // with it.
    QCOMPARE(letters.size(), 14);
    // Within each menu too.
    for (QAction *top : w.menuBar()->actions()) {
        if (!top->menu())
            continue;
        // A fresh set for each menu, because letters need to differ only among items that are open
        // together: "Copy to Clipboard" and "Copy The Code" both use C, in different menus.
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
    // The key goes to whichever widget has the focus after the start, as it would from a real
    // keyboard. Qt answers a button's shortcut with an animated click, which presses at once and
    // releases a moment later, so the results below are polled and not read immediately.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    // A button's access letter clicks it.
    if (effect == "bottom selected")
        QTRY_COMPARE(w.selectedBox(), 1);
    else if (effect == "horizontal")
        QTRY_COMPARE(w.orientation(), short(1));
    else if (effect == "linear")
        QTRY_COMPARE(w.effect(), short(-1));
    else
        QTRY_COMPARE(f.values(), (std::array<int, 6> {255, 255, 100, 130, 75, 0}));
}

void tst_Accessibility::wellsArePressableButtons_data()
{
    // Well numbers in these rows are array positions, counted from 0, so well 33 is the one spoken
    // as "Well 34".
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("well");
    QTest::addColumn<QList<int>>("applied");
    // Applied colours typed from the well table.
    QTest::newRow("top, well 0") << 0 << 0 << QList<int> {255, 180, 180};
    QTest::newRow("top, well 16") << 0 << 16 << QList<int> {255, 0, 0};
    QTest::newRow("bottom, well 33") << 1 << 33 << QList<int> {130, 75, 0};
    QTest::newRow("bottom, well 47") << 1 << 47 << QList<int> {0, 0, 0};
}

// A screen-reader user applies a well through its press action, as a click would; the wells stay
// out of the Tab order.
void tst_Accessibility::wellsArePressableButtons()
{
    QFETCH(int, box);
    QFETCH(int, well);
    QFETCH(QList<int>, applied);
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // A well applies its colour to the selected box. The top box is selected at the start, so only
    // the rows for the bottom box need this click.
    if (box == 1)
        QTest::mouseClick(w.controls().bottomButton, Qt::LeftButton);
    QCOMPARE(w.controls().wellGrid->focusPolicy(), Qt::NoFocus);
    for (ColourWell *each : w.controls().wells) {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(each);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::Button);
        QVERIFY(!iface->state().focusable);
        QVERIFY(iface->actionInterface());
        QVERIFY(iface->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }
    // Counted after the click on Bot, so that only painting caused by the press action is
    // measured. Well 33 on the bottom box changes all three channels, from 255, 255, 100 to 130,
    // 75, 0, and must still paint just once.
    const int painted = f.paintCount();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w.controls().wells[well]);
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    const auto v = f.values();
    QCOMPARE(QList<int>({v[box * 3], v[box * 3 + 1], v[box * 3 + 2]}), applied);
    QCOMPARE(f.paintCount(), painted + 1);
    // Tab from the last command button comes round to Rnum(0), never to a well.
    w.controls().sampleButton->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.controls().sampleButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.controls().textBox(0, 0));
}

// A screen reader walks down from the window: every well is met there, in the order of the grid,
// at its own place on the screen, and leads back up to where it was found.
void tst_Accessibility::wellsAreReachedFromTheWindow()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QList<QAccessibleInterface *> found;
    // The lambda calls itself, so it needs a named std::function that it can capture by reference.
    // A failed QVERIFY or QCOMPARE inside it returns from that one call only; the failure is
    // recorded, but the calls above it go on.
    std::function<void(QAccessibleInterface *, int)> walk
        = [&](QAccessibleInterface *node, int depth) {
              // Bounds the recursion, so that a tree whose nodes lead back to each other ends in a
              // failure and not in a stack overflow.
              QVERIFY(depth < 20);
              for (int i = 0; i < node->childCount(); ++i) {
                  QAccessibleInterface *child = node->child(i);
                  QVERIFY(child);
                  // Each link is checked in both directions: the child has to name this node as
                  // its parent, and the node has to find the child at the index it was fetched
                  // from. The parent is compared by its QObject, not by the interface pointer.
                  QCOMPARE(child->parent()->object(), node->object());
                  QCOMPARE(node->indexOfChild(child), i);
                  if (child->role() == QAccessible::Button
                      && child->text(QAccessible::Name).startsWith("Well "))
                      found << child;
                  walk(child, depth + 1);
              }
          };
    walk(QAccessible::queryAccessibleInterface(&w), 0);
    // Has to come before the loop, which indexes found up to 47. Too many entries fail as well, so
    // a well met twice on the way down is noticed.
    QCOMPARE(found.size(), 48);
    for (int k = 0; k < 48; ++k) {
        QCOMPARE(found[k]->object(), w.controls().wells[k]);
        QVERIFY(found[k]->text(QAccessible::Name).startsWith(QString("Well %1:").arg(k + 1)));
        const QRect r = w.controls().wells[k]->geometry();
        // The interface reports screen coordinates while geometry is relative to the parent, so
        // the corner is mapped through the surface before the two are compared.
        QCOMPARE(found[k]->rect(), QRect(w.controls().surface->mapToGlobal(r.topLeft()), r.size()));
        QVERIFY(!found[k]->state().invisible);
        // The reverse lookup: from a point on the screen, the centre of the well's reported
        // rectangle, the grid must lead back to the same well.
        QAccessibleInterface *hit
            = QAccessible::queryAccessibleInterface(w.controls().wellGrid)
                  ->childAt(found[k]->rect().center().x(), found[k]->rect().center().y());
        QVERIFY(hit);
        QCOMPARE(hit->object(), w.controls().wells[k]);
    }
}

void tst_Accessibility::namesAndDescriptions()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // The vertical letters are read as the word.
    QCOMPARE(spokenName(w.controls().presetLabel).toUpper(), QString("PRESET"));
    QCOMPARE(spokenName(w.controls().surface), QString("Blend designer"));
    QCOMPARE(spokenName(w.controls().codeFrame), QString("Frame of the last code copied"));
    QAccessibleInterface *bot = QAccessible::queryAccessibleInterface(w.controls().bottomButton);
    QCOMPARE(bot->text(QAccessible::Name), QString("Bot"));
    // The spoken name stays as short as the caption, so the description has to say which box the
    // button selects.
    QVERIFY(bot->text(QAccessible::Description).contains("bottom colour box"));
    QAccessibleInterface *top = QAccessible::queryAccessibleInterface(w.controls().topButton);
    QVERIFY(top->text(QAccessible::Description).contains("top colour box"));
    w.openMiniWindow();
    QVERIFY(!spokenName(w.miniWindow()->surface()).isEmpty());
    // The mini window is left through its own button before the sample window is opened, so the
    // two are looked at one after the other.
    w.miniWindow()->returnButton()->click();
    w.openSampleWindow();
    QVERIFY(!spokenName(w.sampleWindow()->surface()).isEmpty());
}

void tst_Accessibility::menuItemsNameTheirLetter_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("letter");
    const char *favourites[]
        = {"1) Gold Bar",     "2) Morning Ocean", "3) Rose Cylinder", "4) Sunset",
           "5) Green Meadow", "6) Citrus",        "7) Metal Bar",     "8) Lemon Lime"};
    // The access letter of a favourite is its digit, one more than its index: "3) Rose Cylinder"
    // is at index 2 and has the letter 3.
    for (int i = 0; i < 8; ++i)
        QTest::newRow(favourites[i]) << "mnuFavs" << i << favourites[i] << QString::number(i + 1);
    QTest::newRow("Copy to Clipboard") << "mnuFile" << 0 << "Copy to Clipboard"
                                       << "C";
    QTest::newRow("Exit") << "mnuFile" << 2 << "Exit"
                          << "X";
    QTest::newRow("Copy The Code") << "mnuHelp" << 0 << "Copy The Code"
                                   << "C";
    QTest::newRow("General Information") << "mnuHelp" << 1 << "General Information"
                                         << "G";
}

// Menu items keep Qt's own interface (Qt 6.4.2): its name is the caption without the ampersand,
// and its key is Alt and the access letter, which is what Qt's open menu takes, as it takes the
// letter alone. A screen reader that says "Alt+3" for "3) Rose Cylinder" therefore names a key
// that works: both keys are pressed in the open menu here.
void tst_Accessibility::menuItemsNameTheirLetter()
{
    QFETCH(QString, menu);
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(QString, letter);
    AppFixture f;
    QVERIFY(f.start());
    // The menu column holds the object name, which findChild looks up, so renaming a menu object
    // breaks the rows that use it.
    auto *popup = f.window->findChild<QMenu *>(menu);
    QVERIFY(popup);
    QAccessibleInterface *menuIface = QAccessible::queryAccessibleInterface(popup);
    QVERIFY(menuIface);
    QAccessibleInterface *item = menuIface->child(index);
    QVERIFY(item);
    QCOMPARE(item->role(), QAccessible::MenuItem);
    QCOMPARE(item->text(QAccessible::Name), name);
    QCOMPARE(item->text(QAccessible::Accelerator).toUpper(), "ALT+" + letter.toUpper());
    QVERIFY(item->actionInterface());
    QCOMPARE(item->actionInterface()->actionNames(),
             QStringList {QAccessibleActionInterface::pressAction()});
    QCOMPARE(menuIface->indexOfChild(item), index);
    QCOMPARE(item->parent()->object(), popup);

    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(f.window->menuBar());
    QStringList barKeys;
    for (int i = 0; i < bar->childCount(); ++i)
        barKeys << bar->child(i)->text(QAccessible::Accelerator).toUpper();
    QCOMPARE(barKeys, QStringList({"ALT+F", "ALT+A", "ALT+H", "ALT+U"}));

    // The letter alone and Alt with it both choose the item in the open menu.
    auto *action = qobject_cast<QAction *>(item->object());
    QVERIFY(action);
    // Exit would end the test program.
    QObject::disconnect(f.window->controls().exitAction, nullptr, nullptr, nullptr);
    // The spy has to be made after the disconnect above, which cuts each connection of the Exit
    // action's signals. In the Exit row the spy watches that same action and would otherwise be
    // cut off with the rest.
    QSignalSpy chosen(action, &QAction::triggered);
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::AltModifier)}) {
        // Done in each round, since the command chosen in the first one has already run and may
        // have changed which window is in front.
        f.window->showAndActivate();
        popup->popup(f.window->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        QTest::keyClick(popup, letter.toLower().at(0).toLatin1(), modifiers);
        // Choosing an item closes the menu. Waiting for that keeps the second round from opening a
        // menu that is still up, and a key that chooses nothing fails here.
        QTRY_VERIFY(!popup->isVisible());
    }
    QCOMPARE(chosen.count(), 2);
}

void tst_Accessibility::miniWindowButtonShowsFocusAndTakesKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// The mini window's one button has the focus and shows it, and the keys that press a focused
// button press it.
void tst_Accessibility::miniWindowButtonShowsFocusAndTakesKeys()
{
    QFETCH(int, key);
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QTest::keyClick(w.controls().textBox(0, 0), Qt::Key_D, Qt::AltModifier);
    // A QPointer becomes null when its object is destroyed, so the last check can ask whether the
    // mini window is gone without touching a dangling pointer.
    QPointer<MiniWindow> mini = w.miniWindow();
    QVERIFY(mini && mini->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), mini->returnButton());
    // The same button is drawn with and without the focus, and the two pictures must differ. This
    // asks only that the focus can be seen, not how it is drawn, so a change of style does not
    // break it.
    const QImage focused = mini->returnButton()->grab().toImage();
    mini->returnButton()->clearFocus();
    const QImage unfocused = mini->returnButton()->grab().toImage();
    QVERIFY2(focused != unfocused, "the focused button looks as it does without the focus");
    // Gives back the focus taken away for the second picture, so the key is pressed on a focused
    // button.
    mini->returnButton()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(mini->returnButton(), Qt::Key(key));
    QTRY_VERIFY(w.isVisible());
    QCOMPARE(QApplication::activeWindow(), &w);
    QTRY_VERIFY(mini.isNull());
}

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
