// The main window's layout table: every control's place, caption and properties, the wells and
// menus, and the Tab order.
#include <QAction>
#include <QButtonGroup>
#include <QFontInfo>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>

#include "AppFixture.h"
#include "ExpectedTables.h"
#include "ShapeWidget.h"
#include "WellGrid.h"

using namespace tintwave;
using namespace tintwave::testing;

// Checks the built window against fixed tables instead of a stored picture: geometry and captions,
// well colours pixel by pixel, menu texts and the Tab cycle. Qt Test runs the private slots in
// declaration order and pairs controlGeometry with controlGeometry_data by the _data suffix,
// calling it once per row. Each test body builds its own AppFixture, so a selection or focus
// change in one run can't leak into another. Only the Tab test calls start() on the fixture; the
// others read the window as constructed.
class tst_Layout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void controlGeometry_data();
    void controlGeometry();
    void wellsAndMenus();
    void tabOrder();
};

void tst_Layout::controlGeometry_data()
{
    // Column names and types have to match the QFETCH lines in controlGeometry; they are looked up
    // by string at run time, so a mismatch compiles and then aborts the test.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    // The four numbers are left, top, width and height in twips. They are compared with
    // QWidget::geometry(), which is relative to the parent widget, so a control moved into another
    // container needs new numbers even if it stays put on screen. Captions keep the & that marks
    // the mnemonic, since text() and title() return it.
    const struct
    {
        const char *name;
        int l, t, w, h;
        const char *caption;
    } rows[] = {
        {"Rnum(0)", 540, 135, 405, 285, ""},
        {"Gnum(0)", 540, 480, 405, 285, ""},
        {"Bnum(0)", 540, 825, 405, 285, ""},
        {"Rnum(1)", 540, 3225, 405, 285, ""},
        {"Gnum(1)", 540, 3570, 405, 285, ""},
        {"Bnum(1)", 540, 3915, 405, 285, ""},
        {"cmdTop", 2385, 1230, 435, 285, "&Top"},
        {"cmdBot", 2385, 2820, 435, 285, "&Bot"},
        {"optVert", 150, 330, 1110, 195, "&Vertical"},
        {"optHori", 150, 690, 1110, 195, "H&orizontal"},
        {"optLinear", 150, 315, 1110, 195, "&Linear"},
        {"optMirror", 150, 660, 1110, 195, "&Mirrored"},
        {"cmdReverse", 30, 4305, 1365, 375, "R&everse"},
        {"cmdRandom", 1470, 4305, 1365, 375, "&Randomize"},
        {"cmdHide", 2910, 4305, 1365, 375, "Hi&de"},
        {"cmdReg", 4350, 4305, 1365, 375, "&Sample"},
        {"SRed(0)", 975, 165, 1335, 255, ""},
        {"SGreen(0)", 975, 495, 1335, 255, ""},
        {"SBlue(0)", 975, 840, 1335, 255, ""},
        {"SRed(1)", 975, 3240, 1335, 255, ""},
        {"SGreen(1)", 975, 3585, 1335, 255, ""},
        {"SBlue(1)", 975, 3930, 1335, 255, ""},
        {"Label1", 60, 180, 525, 180, "Red"},
        {"Label2", 60, 540, 525, 180, "Green"},
        {"Label3", 60, 870, 525, 180, "Blue"},
        {"Label4", 60, 3285, 525, 180, "Red"},
        {"Label5", 60, 3630, 525, 180, "Green"},
        {"Label6", 60, 3960, 525, 180, "Blue"},
        {"Label7", 2460, 1575, 270, 1185, ""},
        {"fraEffect", 4305, 3225, 1395, 975, "Effect"},
        {"fraBlend", 4305, 105, 1395, 1005, "Blend"},
        {"lblCopied", 135, 4920, 5535, 225, "Last Code Copied:"},
        {"RedWindow(0)", 2385, 150, 420, 255, ""},
        {"GreenWindow(0)", 2385, 495, 420, 255, ""},
        {"BlueWindow(0)", 2385, 840, 420, 255, ""},
        {"RedWindow(1)", 2385, 3240, 420, 255, ""},
        {"GreenWindow(1)", 2385, 3585, 420, 255, ""},
        {"BlueWindow(1)", 2385, 3930, 420, 255, ""},
        {"MixWindow(0)", 2880, 150, 1305, 945, ""},
        {"MixWindow(1)", 2880, 3240, 1305, 945, ""},
        {"Shape1", 2895, 1245, 2790, 1845, ""},
        {"Shape2", 45, 4845, 5670, 360, ""},
    };
    // The control's object name doubles as the row's label, so a failure names the control and a
    // single one can be run from the command line.
    for (const auto &r : rows)
        QTest::newRow(r.name) << QString(r.name) << QRect(r.l, r.t, r.w, r.h) << QString(r.caption);
}

void tst_Layout::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    AppFixture f;
    // findChild searches all descendants, so controls nested in a group box are found too. A
    // renamed control gives null and stops this row at the QVERIFY, before w is dereferenced.
    auto *w = f.window->findChild<QWidget *>(name);
    QVERIFY(w);
    // 15 twips to the pixel at 96 dpi; every stored edge is a whole pixel there.
    QCOMPARE(w->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    // Stays null for a widget that is no button, label or group box. QString compares null and
    // empty as equal, so those rows pass with the caption "".
    QString shown;
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        shown = b->text();
    else if (auto *l = qobject_cast<QLabel *>(w))
        shown = l->text();
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        shown = g->title();
    QCOMPARE(shown, caption);
    // These property checks depend on the widget's class, not on the row, so a new scroll bar row
    // is held to the same range and steps without further code.
    if (auto *bar = qobject_cast<QScrollBar *>(w)) {
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 255);
        QCOMPARE(bar->singleStep(), 10);
        QCOMPARE(bar->pageStep(), 25);
        // With tracking off, valueChanged isn't emitted while the slider is being dragged, only
        // once it is released.
        QVERIFY(!bar->hasTracking());
        QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    }
    // Three characters are enough for any value from 0 to 255, the range checked on the scroll
    // bars.
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        QCOMPARE(edit->maxLength(), 3);
}

void tst_Layout::wellsAndMenus()
{
    AppFixture f;
    QCOMPARE(f.window->controls().wellGrid->focusPolicy(), Qt::NoFocus);
    // The wells as the surface shows them: each a box of its colour inside a single-line black
    // border, with the window's background in the one-pixel gaps between them.
    const QImage shown
        = f.window->controls().surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Taken from the surface's own palette, so the gap checks follow the active style instead of
    // assuming a fixed grey. RGB32 pixels read back with alpha 255, as qRgb() produces, so whole
    // values can be compared.
    const QRgb background = f.window->controls().surface->palette().color(QPalette::Window).rgb();
    const QRgb black = qRgb(0, 0, 0);
    for (int k = 0; k < 48; ++k) {
        const ColourWell *well = f.window->controls().wells[k];
        // Wells run row by row, eight to a row, in six rows. For k = 47 the column is 7 and the
        // row 5, giving x = 4 + 133 = 137 and y = 82 + 105 = 187; in twips that is 2055 and 2805.
        // The same rectangle serves for the well's geometry and for reading the grabbed image, so
        // the two must share an origin and the device pixel ratio must be 1.
        QCOMPARE(well->objectName(), QString("PR1(%1)").arg(k));
        // Left 60 + 285 column, top 1230 + 315 row, 270 by 300 twips: 15 twips a pixel.
        const QRect r(4 + 19 * (k % 8), 82 + 21 * (k / 8), 18, 20);
        QCOMPARE(well->geometry(), r);
        const auto &c = ExpectedWells[std::size_t(k)].shown;
        QCOMPARE(well->shownColour(), QColor(c[0], c[1], c[2]));
        const QRgb inside = qRgb(c[0], c[1], c[2]);
        // QRect's right() and bottom() are the last pixels inside, hence <=. Well 0 spans x 4 to
        // 21, so its gap is x = 22 and well 1 starts at 23.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const bool edge
                    = x == r.left() || x == r.right() || y == r.top() || y == r.bottom();
                QVERIFY2(shown.pixel(x, y) == (edge ? black : inside),
                         qPrintable(QString("well %1 at (%2, %3)").arg(k).arg(x).arg(y)));
            }
        }
        // The last column and the last row have no neighbour on that side, so no gap is checked
        // there.
        if (k % 8 < 7)
            QCOMPARE(shown.pixel(r.right() + 1, r.center().y()), background);
        if (k / 8 < 5)
            QCOMPARE(shown.pixel(r.center().x(), r.bottom() + 1), background);
    }
    QStringList bar;
    for (QAction *a : f.window->menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar, QStringList({"&File", "F&avorites", "&Help", "Abo&ut"}));
    // Lists a menu's entries in order, with "-" for a separator. It dereferences the menu, so it
    // can't be used for index 3, which is checked below to be a plain action.
    const auto items = [&](int i) {
        QStringList t;
        QMenu *menu = f.window->menuBar()->actions().at(i)->menu();
        for (QAction *a : menu->actions())
            t << (a->isSeparator() ? QString("-") : a->text());
        return t;
    };
    QCOMPARE(items(0), QStringList({"&Copy to Clipboard", "-", "E&xit"}));
    QCOMPARE(items(1),
             QStringList({"&1) Gold Bar", "&2) Morning Ocean", "&3) Rose Cylinder", "&4) Sunset",
                          "&5) Green Meadow", "&6) Citrus", "&7) Metal Bar", "&8) Lemon Lime"}));
    QCOMPARE(items(2), QStringList({"&Copy The Code", "&General Information"}));
    QVERIFY(!f.window->menuBar()->actions().at(3)->menu());
    // An & mnemonic is part of the text and doesn't set shortcut(), so this rules out accelerator
    // keys while leaving the mnemonics alone.
    for (QAction *a : f.window->findChildren<QAction *>())
        QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));
}

void tst_Layout::tabOrder()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // Lists the stops after the starting box, which comes last so that the final Tab proves the
    // cycle closes. Vertical and mirrored stand for their groups because they are the buttons
    // selected at start.
    const QList<QWidget *> expected {
        w.controls().textBox(0, 1), w.controls().textBox(0, 2),    w.controls().textBox(1, 0),
        w.controls().textBox(1, 1), w.controls().textBox(1, 2),    w.controls().topButton,
        w.controls().bottomButton,  w.controls().verticalOption(), w.controls().mirroredOption(),
        w.controls().reverseButton, w.controls().randomButton,     w.controls().hideButton,
        w.controls().sampleButton,  w.controls().textBox(0, 0)};
    QCOMPARE(QApplication::focusWidget(), w.controls().textBox(0, 0));
    for (QWidget *next : expected) {
        // The key goes to whichever widget has focus now, so each step depends on the one before
        // it. Names are compared rather than pointers so that a failure prints which control was
        // reached.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
    }
    // Each option group is one stop, at its selected button.
    QTest::mouseClick(w.controls().horizontalOption(), Qt::LeftButton);
    QTest::mouseClick(w.controls().linearOption(), Qt::LeftButton);
    // Clicking the options may move the focus, so it is put back on the last stop before the
    // groups. From there, three Tabs must reach horizontal, linear and then the button after both
    // groups.
    w.controls().bottomButton->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.controls().bottomButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.controls().horizontalOption());
    QTest::keyClick(w.controls().horizontalOption(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.controls().linearOption());
    QTest::keyClick(w.controls().linearOption(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.controls().reverseButton);
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below it
// because the Q_OBJECT class is declared in a .cpp file, not in a header.
QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
