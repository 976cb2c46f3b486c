// The channel editors, box selection and the colour wells on the real controls: typed and pasted
// entries, the selection and focus rules, and the wells' applied colours.
#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include "AppFixture.h"
#include "ExpectedTables.h"
#include "ShapeWidget.h"

using namespace tintwave;
using namespace tintwave::testing;

namespace {

// A click on the scroll bar's right (or left) arrow: one step of 10.
void clickArrow(QScrollBar *bar, bool right)
{
    const QPoint at(right ? bar->width() - 3 : 2, bar->height() / 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);
}

// Every text equals its scroll bar, and the preview shows the scroll bars' blend.
void verifyInStep(const AppFixture &f)
{
    const auto v = f.values();
    const QStringList t = f.texts();
    for (int i = 0; i < 6; ++i)
        QCOMPARE(t[i], QString::number(v[i]));
    QVERIFY2(f.previewMismatches() == 0, qPrintable(f.lastMismatch));
}

} // namespace

class tst_ChannelEditors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void platformRaisesChangesAtOnce();
    void pastedEntry_data();
    void pastedEntry();
    void typingDigitsOneByOne();
    void typedValueEqualToChannelStaysAsTyped();
    void fourthCharacterRefused();
    void invalidEntryShowsTheRealMessageBox();
    void enterCyclesThroughTheBoxes();
    void typingIntoOtherBoxSelectsIt();
    void selectionRules();
    void scrollBarDragChangesOnRelease();
    void wells_data();
    void wells();
    void wellWithColourAlreadyThere();
    void wellChangingOnlyBlue();
};

// The handlers lean on three things the controls do: a text or value written by code raises
// its change before the write returns, and only when it differs; a focus move by code raises
// the lost and gained focus at once; giving the focus to the focused box raises nothing.
void tst_ChannelEditors::platformRaisesChangesAtOnce()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QSignalSpy texts(w.controls().textBox(0, 1), &QLineEdit::textChanged);
    QSignalSpy values(w.controls().scrollBar(0, 1), &QScrollBar::valueChanged);
    w.controls().textBox(0, 1)->setText("75");
    QCOMPARE(texts.count(), 0);
    w.controls().textBox(0, 1)->setText("075");
    QCOMPARE(texts.count(), 1);
    QCOMPARE(values.count(), 0); // 075 is the value the scroll bar holds
    w.controls().scrollBar(0, 1)->setValue(75);
    QCOMPARE(values.count(), 0);
    w.controls().scrollBar(0, 1)->setValue(76);
    QCOMPARE(values.count(), 1);
    // The scroll bar's change repainted and rewrote the text before setValue returned.
    QCOMPARE(w.controls().textBox(0, 1)->text(), QString("76"));

    QCOMPARE(QApplication::focusWidget(),
             w.controls().textBox(0, 1)); // the scroll bar sent it there
    QSignalSpy lost(w.controls().textBox(0, 1), &ChannelEdit::lostFocus);
    QSignalSpy got(w.controls().textBox(1, 2), &ChannelEdit::gotFocus);
    w.controls().textBox(1, 2)->setFocus(Qt::OtherFocusReason);
    QCOMPARE(lost.count(), 1);
    QCOMPARE(got.count(), 1);
    QCOMPARE(w.controls().textBox(1, 2)->selectedText(), QString("100"));
    w.controls().textBox(1, 2)->setFocus(Qt::OtherFocusReason);
    QCOMPARE(got.count(), 1);
}

void tst_ChannelEditors::pastedEntry_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("message");
    QTest::addColumn<int>("selectedBox");
    // Pasted over the whole text of the bottom green box, which holds 255: a value that changes
    // moves the selection to the bottom box; the invalid-entry message brings it back to the top.
    QTest::newRow("empty") << ""
                           << "0" << 0 << false << 1;
    QTest::newRow("0") << "0"
                       << "0" << 0 << false << 1;
    QTest::newRow("7") << "7"
                       << "7" << 7 << false << 1;
    QTest::newRow("007") << "007"
                         << "7" << 7 << false << 1;
    QTest::newRow("blank before") << " 7"
                                  << "7" << 7 << false << 1;
    QTest::newRow("blank after") << "7 "
                                 << "7" << 7 << false << 1;
    QTest::newRow("255 unchanged") << "255"
                                   << "255" << 255 << false << 0;
    QTest::newRow("256") << "256"
                         << "255" << 255 << false << 0;
    QTest::newRow("300") << "300"
                         << "255" << 255 << false << 0;
    QTest::newRow("999") << "999"
                         << "255" << 255 << false << 0;
    QTest::newRow("-5") << "-5"
                        << "0" << 0 << false << 1;
    QTest::newRow("lone minus") << "-"
                                << "0" << 0 << true << 0;
    QTest::newRow("lone plus") << "+"
                               << "0" << 0 << true << 0;
    QTest::newRow("letter") << "a"
                            << "0" << 0 << true << 0;
    QTest::newRow("two points") << "1.."
                                << "0" << 0 << true << 0;
    QTest::newRow("exponent") << "1e2"
                              << "0" << 0 << true << 0;
    QTest::newRow("nan") << "nan"
                         << "0" << 0 << true << 0;
    QTest::newRow("1.5") << "1.5"
                         << "2" << 2 << false << 1;
    QTest::newRow("2.5") << "2.5"
                         << "2" << 2 << false << 1;
    QTest::newRow(".5") << ".5"
                        << "0" << 0 << false << 1;
    QTest::newRow("7.6") << "7.6"
                         << "8" << 8 << false << 1;
    // Three characters at most: the box keeps "1.2".
    QTest::newRow("1.2.3") << "1.2.3"
                           << "1" << 1 << false << 1;
}

void tst_ChannelEditors::pastedEntry()
{
    QFETCH(QString, entry);
    QFETCH(QString, text);
    QFETCH(int, value);
    QFETCH(bool, message);
    QFETCH(int, selectedBox);
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QTest::mouseClick(w.controls().textBox(1, 1), Qt::LeftButton);
    QTRY_COMPARE(w.controls().textBox(1, 1)->selectedText(), QString("255"));
    if (entry.isEmpty()) {
        QTest::keyClick(w.controls().textBox(1, 1), Qt::Key_Backspace);
    } else {
        QGuiApplication::clipboard()->setText(entry);
        QTest::keyClick(w.controls().textBox(1, 1), Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(w.controls().textBox(1, 1)->text(), text);
    QCOMPARE(w.controls().scrollBar(1, 1)->value(), value);
    QCOMPARE(int(f.messages.size()), message ? 1 : 0);
    if (message) {
        QCOMPARE(f.messages[0].title, QString("Oops..."));
        QCOMPARE(f.messages[0].text, QString("Invalid Entry"));
        QCOMPARE(QApplication::focusWidget(), w.controls().textBox(0, 0));
    }
    QCOMPARE(w.selectedBox(), selectedBox);
    QCOMPARE(w.controls().mixSwatch(selectedBox)->borderColor(), QColor(Qt::white));
    QCOMPARE(w.controls().mixSwatch(1 - selectedBox)->borderColor(), QColor(Qt::black));
    if (entry.isEmpty())
        QCOMPARE(w.controls().textBox(1, 1)->selectedText(), QString("0"));
    verifyInStep(f);
    // One action changes each of the twelve channel controls at most once, and the text box
    // being edited at most twice more (its correction, then the rewrite by Blend).
    QVERIFY(f.changeSignalsSinceStart() <= 12 + 2);
}

void tst_ChannelEditors::typingDigitsOneByOne()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // The start selection is replaced by the first digit.
    QTest::keyClicks(w.controls().textBox(0, 0), "007");
    QCOMPARE(w.controls().scrollBar(0, 0)->value(), 7);
    QCOMPARE(w.controls().textBox(0, 0)->text(), QString("7"));
    QTest::keyClick(w.controls().textBox(0, 0), Qt::Key_Backspace);
    QCOMPARE(w.controls().textBox(0, 0)->text(), QString("0"));
    QCOMPARE(w.controls().textBox(0, 0)->selectedText(), QString("0"));
    QTest::keyClick(w.controls().textBox(0, 0), Qt::Key_7);
    QCOMPARE(w.controls().textBox(0, 0)->text(), QString("7"));
    QTest::keyClicks(w.controls().textBox(0, 0), "9");
    QCOMPARE(w.controls().scrollBar(0, 0)->value(), 79);
    QVERIFY(f.messages.empty());
    verifyInStep(f);
}

void tst_ChannelEditors::typedValueEqualToChannelStaysAsTyped()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QTest::keyClicks(w.controls().textBox(0, 0), "7");
    QCOMPARE(w.controls().scrollBar(0, 0)->value(), 7);
    const int painted = f.paintCount();
    QSignalSpy changes(w.controls().scrollBar(0, 0), &QScrollBar::valueChanged);
    QTest::keyClicks(w.controls().textBox(0, 0), ".4");
    QCOMPARE(w.controls().textBox(0, 0)->text(), QString("7.4"));
    QCOMPARE(w.controls().scrollBar(0, 0)->value(), 7);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(f.paintCount(), painted);
}

void tst_ChannelEditors::fourthCharacterRefused()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QTest::keyClicks(w.controls().textBox(0, 0), "12");
    QTest::keyClicks(w.controls().textBox(0, 0), "34");
    QCOMPARE(w.controls().textBox(0, 0)->text(), QString("123"));
    QCOMPARE(w.controls().scrollBar(0, 0)->value(), 123);
}

void tst_ChannelEditors::invalidEntryShowsTheRealMessageBox()
{
    AppFixture f;
    f.window->setMessageBoxFunction(nullptr);
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QString title, text;
    int buttons = -1;
    bool noIcon = false;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        buttons = int(box->buttons().size());
        noIcon = box->icon() == QMessageBox::NoIcon;
        box->button(QMessageBox::Ok)->click();
        closer.stop();
    });
    closer.start();
    QTest::mouseClick(w.controls().textBox(1, 2), Qt::LeftButton);
    QTRY_COMPARE(w.controls().textBox(1, 2)->selectedText(), QString("100"));
    QTest::keyClicks(w.controls().textBox(1, 2), "x");
    QCOMPARE(title, QString("Oops..."));
    QCOMPARE(text, QString("Invalid Entry"));
    QCOMPARE(buttons, 1);
    QVERIFY(noIcon);
    QCOMPARE(w.controls().textBox(1, 2)->text(), QString("0"));
    QCOMPARE(w.controls().scrollBar(1, 2)->value(), 0);
    QVERIFY(w.isVisible());
    QCOMPARE(QApplication::activeWindow(), &w);
    QCOMPARE(w.selectedBox(), 0);
    QCOMPARE(QApplication::focusWidget(), w.controls().textBox(0, 0));
}

void tst_ChannelEditors::enterCyclesThroughTheBoxes()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    const QList<QLineEdit *> cycle {w.controls().textBox(0, 1), w.controls().textBox(0, 2),
                                    w.controls().textBox(1, 0), w.controls().textBox(1, 1),
                                    w.controls().textBox(1, 2), w.controls().textBox(0, 0)};
    for (QLineEdit *next : cycle) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), next);
        QCOMPARE(next->selectedText(), next->text());
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), w.controls().textBox(0, 1));
    QCOMPARE(f.texts(), QStringList({"130", "75", "0", "255", "255", "100"}));
}

void tst_ChannelEditors::typingIntoOtherBoxSelectsIt()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QTest::mouseClick(w.controls().textBox(1, 2), Qt::LeftButton);
    QTRY_COMPARE(w.controls().textBox(1, 2)->selectedText(), QString("100"));
    QList<QWidget *> focusTrail;
    QObject trailContext; // goes before the list does
    QObject::connect(qApp, &QApplication::focusChanged, &trailContext,
                     [&](QWidget *, QWidget *now) { focusTrail << now; });
    QTest::keyClick(w.controls().textBox(1, 2), Qt::Key_4);
    // The focus passed through the bottom red box and came back, whole text selected.
    QCOMPARE(focusTrail,
             QList<QWidget *>({w.controls().textBox(1, 0), w.controls().textBox(1, 2)}));
    QCOMPARE(w.selectedBox(), 1);
    QCOMPARE(w.lastScrollBox(), 1);
    QCOMPARE(w.controls().textBox(1, 2)->selectedText(), QString("4"));
    // So the next keystroke replaces it.
    QTest::keyClick(w.controls().textBox(1, 2), Qt::Key_9);
    QCOMPARE(w.controls().textBox(1, 2)->text(), QString("9"));
    verifyInStep(f);
}

void tst_ChannelEditors::selectionRules()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    auto state = [&] {
        return QString("%1 %2 %3 %4")
            .arg(w.selectedBox())
            .arg(w.lastScrollBox())
            .arg(w.controls().mixSwatch(0)->borderColor() == Qt::white ? "top" : "bottom")
            .arg(QApplication::focusWidget()->objectName());
    };
    QCOMPARE(state(), QString("0 0 top Rnum(0)"));
    QTest::mouseClick(w.controls().bottomButton, Qt::LeftButton);
    QCOMPARE(state(), QString("1 0 bottom Rnum(1)"));
    // A scroll bar of the top box while LastScrollBox is 0: repainted, selection stays.
    const int painted = f.paintCount();
    clickArrow(w.controls().scrollBar(0, 1), true);
    QCOMPARE(w.controls().scrollBar(0, 1)->value(), 85);
    QCOMPARE(f.paintCount(), painted + 1);
    QCOMPARE(state(), QString("1 0 bottom Gnum(0)"));
    QCOMPARE(w.controls().textBox(0, 1)->selectedText(), QString("85"));
    QTest::mouseClick(w.controls().topButton, Qt::LeftButton);
    QCOMPARE(state(), QString("0 0 top Rnum(0)"));
    // A scroll bar of the other box switches the selection.
    clickArrow(w.controls().scrollBar(1, 2), false);
    QCOMPARE(w.controls().scrollBar(1, 2)->value(), 90);
    QCOMPARE(state(), QString("1 1 bottom Bnum(1)"));
    // Bot when already selected: only the focus moves.
    QTest::mouseClick(w.controls().bottomButton, Qt::LeftButton);
    QCOMPARE(state(), QString("1 1 bottom Rnum(1)"));
    // Re-activation returns to the top box, LastScrollBox stays.
    w.hideAndShow();
    QCOMPARE(state(), QString("0 1 top Rnum(0)"));
    // Now a scroll bar of the bottom box leaves the top box selected.
    clickArrow(w.controls().scrollBar(1, 0), false);
    QCOMPARE(w.controls().scrollBar(1, 0)->value(), 245);
    QCOMPARE(state(), QString("0 1 top Rnum(1)"));
    // A page step in the track is 25.
    QTest::mouseClick(w.controls().scrollBar(1, 0), Qt::LeftButton, {},
                      QPoint(w.controls().scrollBar(1, 0)->width() / 5, 5));
    QCOMPARE(w.controls().scrollBar(1, 0)->value(), 220);
    verifyInStep(f);
}

void tst_ChannelEditors::scrollBarDragChangesOnRelease()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QScrollBar *bar = w.controls().scrollBar(1, 0);
    const int painted = f.paintCount();
    QSignalSpy changes(bar, &QScrollBar::valueChanged);
    bar->setSliderDown(true);
    bar->setSliderPosition(40);
    QCOMPARE(changes.count(), 0);
    QCOMPARE(f.paintCount(), painted);
    QCOMPARE(w.selectedBox(), 0);
    bar->setSliderDown(false);
    QCOMPARE(changes.count(), 1);
    QCOMPARE(bar->value(), 40);
    QCOMPARE(w.selectedBox(), 1);
    QCOMPARE(f.paintCount(), painted + 1);
    verifyInStep(f);
}

void tst_ChannelEditors::wells_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<int>("well");
    for (int box = 0; box < 2; ++box)
        for (int k = 0; k < 48; ++k)
            QTest::addRow("box %d well %d", box, k) << box << k;
}

void tst_ChannelEditors::wells()
{
    QFETCH(int, box);
    QFETCH(int, well);
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    if (box == 1)
        QTest::mouseClick(w.controls().bottomButton, Qt::LeftButton);
    const auto before = f.values();
    const int painted = f.paintCount();
    clickWell(w, well);
    const auto &applied = ExpectedWells[std::size_t(well)].applied;
    const auto after = f.values();
    for (int c = 0; c < 3; ++c) {
        QCOMPARE(after[box * 3 + c], applied[c]);
        QCOMPARE(after[(1 - box) * 3 + c], before[(1 - box) * 3 + c]);
    }
    QCOMPARE(f.paintCount(), painted + 1);
    QCOMPARE(w.selectedBox(), box);
    // The focus rests in the last channel that changed.
    int last = -1;
    for (int c = 0; c < 3; ++c)
        if (before[box * 3 + c] != applied[c])
            last = c;
    QCOMPARE(QApplication::focusWidget(),
             last < 0 ? w.controls().textBox(box, 0) : w.controls().textBox(box, last));
    QCOMPARE(w.controls().mixSwatch(box)->fillColor(), QColor(applied[0], applied[1], applied[2]));
    verifyInStep(f);
}

void tst_ChannelEditors::wellWithColourAlreadyThere()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // Well 33 applies 130, 75, 0: the top colour at start.
    w.controls().textBox(1, 2)->setFocus();
    QList<QWidget *> focusTrail;
    QObject trailContext; // goes before the list does
    QObject::connect(qApp, &QApplication::focusChanged, &trailContext,
                     [&](QWidget *, QWidget *now) { focusTrail << now; });
    const int painted = f.paintCount();
    QSignalSpy moved(w.controls().scrollBar(0, 0), &QScrollBar::valueChanged);
    clickWell(w, 33);
    QCOMPARE(moved.count(), 0);
    QVERIFY(focusTrail.isEmpty());
    QCOMPARE(QApplication::focusWidget(), w.controls().textBox(1, 2));
    QCOMPARE(f.paintCount(), painted + 1);
}

void tst_ChannelEditors::wellChangingOnlyBlue()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // 255, 255, 100 at the bottom; well 2 applies 255, 255, 200.
    QTest::mouseClick(w.controls().bottomButton, Qt::LeftButton);
    clickWell(w, 2);
    QCOMPARE(QApplication::focusWidget(), w.controls().textBox(1, 2));
    QCOMPARE(w.controls().textBox(1, 2)->text(), QString("200"));
}

QTEST_MAIN(tst_ChannelEditors)
#include "tst_channeleditors.moc"
