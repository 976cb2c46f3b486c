// The main window as it starts: its controls and layout, the start-up state, the preview's
// pixels, the option buttons and the Tab order.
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

// Drives a real FrmBlend through AppFixture and compares what it holds and draws with fixed
// expected values. The test bodies build their own fixture, so no window state passes from one
// test to the next. Tests that need a painted, active window call start() first and give up if it
// fails; the others look at the window as constructed. The _data functions fill tables whose rows
// QtTest feeds one at a time to the test of the same name, which reads them with QFETCH. Positions
// are worked out at 15 twips to the pixel, so the pixel numbers hold at 96 dpi.
class tst_MainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void textBoxesEmptyUntilFirstPaint();
    void startUpState();
    void controlGeometry_data();
    void controlGeometry();
    void wellsAndMenus();
    void fontsOfTheWindowAndTheRest();
    void pluginsStayAvailable();
    void windowIsFixedAndCentred();
    void previewPixels_data();
    void previewPixels();
    void startBlendBandColours();
    void nothingLeftAroundThePreview_data();
    void nothingLeftAroundThePreview();
    void optionAlreadySelectedChangesNothing();
    void coveringRestoresThePreview();
    void tabOrder();
};

void tst_MainWindow::textBoxesEmptyUntilFirstPaint()
{
    // start() is left out on purpose here: the texts appear with the first paint, so a started
    // window would no longer show the empty boxes.
    AppFixture f;
    // An orientation of -1 is vertical and an effect of 1 is mirrored, as the two option checks
    // below confirm.
    QCOMPARE(f.window->orientation(), short(-1));
    QCOMPARE(f.window->effect(), short(1));
    QCOMPARE(f.texts(), QStringList({"", "", "", "", "", ""}));
    // The six values run red, green, blue of the top box, then of the bottom box. The scroll bars
    // hold them before the text boxes show anything.
    QCOMPARE(f.values(), (std::array<int, 6> {130, 75, 0, 255, 255, 100}));
    QVERIFY(f.window->controls().verticalOption()->isChecked());
    QVERIFY(f.window->controls().mirroredOption()->isChecked());
    // With a count of zero, the empty texts above are known to be from before any paint.
    QCOMPARE(f.paintCount(), 0);
}

void tst_MainWindow::startUpState()
{
    AppFixture f;
    // Painting writes the scroll bar values into the boxes, so the texts compared next depend on
    // this call having succeeded.
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QCOMPARE(f.texts(), QStringList({"130", "75", "0", "255", "255", "100"}));
    QCOMPARE(w.windowTitle(), QString("Tintwave"));
    // The caption reads downwards because a line break stands between its letters.
    QCOMPARE(w.controls().presetLabel->text(), QString("P\nR\nE\nS\nE\nT"));
    QCOMPARE(w.selectedBox(), 0);
    QCOMPARE(w.lastScrollBox(), 0);
    // The white border marks the selected box and the black one the other, in step with
    // selectedBox() being 0.
    QCOMPARE(w.controls().mixSwatch(0)->borderColor(), QColor(Qt::white));
    QCOMPARE(w.controls().mixSwatch(1)->borderColor(), QColor(Qt::black));
    QCOMPARE(w.controls().mixSwatch(0)->fillColor(), QColor(130, 75, 0));
    QCOMPARE(w.controls().mixSwatch(1)->fillColor(), QColor(255, 255, 100));
    // A channel swatch shows its own channel with the other two at zero: top red 130 gives (130,
    // 0, 0), while the mix swatch above combines 130, 75 and 0.
    QCOMPARE(w.controls().swatch(0, 0)->fillColor(), QColor(130, 0, 0));
    QCOMPARE(w.controls().swatch(1, 1)->fillColor(), QColor(0, 255, 0));
    QCOMPARE(w.controls().swatch(1, 2)->fillColor(), QColor(0, 0, 100));
    QCOMPARE(QApplication::focusWidget(), w.controls().textBox(0, 0));
    // The focus comes with the whole text selected, so the first key typed replaces 130 instead of
    // adding to it.
    QCOMPARE(w.controls().textBox(0, 0)->selectedText(), QString("130"));
    QCOMPARE(w.preview().ColumnCount, 232);
    QCOMPARE(w.preview().RowCount, 102);
    QCOMPARE(w.controls().copiedLabel->text(), QString("Last Code Copied:"));
}

void tst_MainWindow::controlGeometry_data()
{
    // The order of these columns must match the order of the values streamed into newRow below.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    const struct
    {
        const char *name;
        // Left, top, width and height in twips. They go into a QRect only as a carrier of four
        // numbers until controlGeometry divides them.
        int l, t, w, h;
        // The ampersand is part of the stored text and marks the access letter. Controls without a
        // text of their own have an empty string here.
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
    // The object name serves both as the row's label in the test log and as the key with which
    // controlGeometry finds the widget.
    for (const auto &r : rows)
        QTest::newRow(r.name) << QString(r.name) << QRect(r.l, r.t, r.w, r.h) << QString(r.caption);
}

void tst_MainWindow::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    AppFixture f;
    // findChild searches the whole tree below the window by object name and gives null for a name
    // that does not exist, so the check must come before the first use of w.
    auto *w = f.window->findChild<QWidget *>(name);
    QVERIFY(w);
    // 15 twips to the pixel at 96 dpi; every stored edge is a whole pixel there.
    QCOMPARE(w->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    // Stays a null string for a widget that is no button, label or group box; QString treats null
    // and empty as equal, so the comparison with "" holds.
    QString shown;
    // QAbstractButton covers the push buttons and the radio buttons in one branch.
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        shown = b->text();
    else if (auto *l = qobject_cast<QLabel *>(w))
        shown = l->text();
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        shown = g->title();
    QCOMPARE(shown, caption);
    // Without tracking, a dragged thumb changes the value on release and not on the way. Without a
    // focus policy, the bars stay out of the Tab order that tabOrder checks.
    if (auto *bar = qobject_cast<QScrollBar *>(w)) {
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 255);
        QCOMPARE(bar->singleStep(), 10);
        QCOMPARE(bar->pageStep(), 25);
        QVERIFY(!bar->hasTracking());
        QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
    }
    // Three characters are enough for 255, and they also bound entries such as 7.4 or -5.
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        QCOMPARE(edit->maxLength(), 3);
}

void tst_MainWindow::wellsAndMenus()
{
    AppFixture f;
    QCOMPARE(f.window->controls().wellGrid->focusPolicy(), Qt::NoFocus);
    // The wells as the surface shows them: each a box of its colour inside a single-line black
    // border, with the window's background in the one-pixel gaps between them.
    const QImage shown
        = f.window->controls().surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The gaps are compared with the palette's colour, not a constant, because the window
    // background depends on the style.
    const QRgb background = f.window->controls().surface->palette().color(QPalette::Window).rgb();
    const QRgb black = qRgb(0, 0, 0);
    // The 48 wells stand in 6 rows of 8: k % 8 is the column and k / 8 the row.
    for (int k = 0; k < 48; ++k) {
        const ColourWell *well = f.window->controls().wells[k];
        QCOMPARE(well->objectName(), QString("PR1(%1)").arg(k));
        // Left 60 + 285 column, top 1230 + 315 row, 270 by 300 twips: 15 twips a pixel.
        const QRect r(4 + 19 * (k % 8), 82 + 21 * (k / 8), 18, 20);
        // Well 10 is in column 2 of row 1, so it lies at x = 4 + 38 = 42 and y = 82 + 21 = 103.
        QCOMPARE(well->geometry(), r);
        // The table keeps the colour a well shows apart from the channels it applies; the drawing
        // is judged by the shown colour.
        const auto &c = ExpectedWells[std::size_t(k)].shown;
        QCOMPARE(well->shownColour(), QColor(c[0], c[1], c[2]));
        const QRgb inside = qRgb(c[0], c[1], c[2]);
        // bottom() and right() of a QRect are the last pixels inside it, so the loops must include
        // them to reach the lower and right border lines.
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const bool edge
                    = x == r.left() || x == r.right() || y == r.top() || y == r.bottom();
                QVERIFY2(shown.pixel(x, y) == (edge ? black : inside),
                         qPrintable(QString("well %1 at (%2, %3)").arg(k).arg(x).arg(y)));
            }
        }
        // The last column has no neighbour to its right, so there is no gap to look at. The wells
        // are 18 pixels wide at a distance of 19, which leaves one pixel.
        if (k % 8 < 7)
            QCOMPARE(shown.pixel(r.right() + 1, r.center().y()), background);
        // The same for the rows: 20 pixels high at a distance of 21, with no gap below the sixth.
        if (k / 8 < 5)
            QCOMPARE(shown.pixel(r.center().x(), r.bottom() + 1), background);
    }
    QStringList bar;
    for (QAction *a : f.window->menuBar()->actions())
        bar << a->text();
    QCOMPARE(bar, QStringList({"&File", "F&avorites", "&Help", "Abo&ut"}));
    // Lists a menu's entries with a dash for a separator. It uses the menu pointer unchecked, so
    // it must be called for entries that have a menu, here 0 to 2.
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
    // The fourth entry acts directly and opens no menu.
    QVERIFY(!f.window->menuBar()->actions().at(3)->menu());
    // findChildren searches the whole tree, so entries inside the menus are covered along with
    // those on the bar. Access letters are the ampersands in the texts and do not count as
    // shortcuts.
    for (QAction *a : f.window->findChildren<QAction *>())
        QVERIFY2(a->shortcut().isEmpty(), qPrintable(a->text()));
}

// The window's controls, its menu bar among them, show the controls' 8-point face; the
// application keeps its standard font, and so do the menus, which open as windows of their own.
void tst_MainWindow::fontsOfTheWindowAndTheRest()
{
    // Taken before the window exists, so a constructor that changed the application's font would
    // show up in the next comparison.
    const QFont standard = QApplication::font();
    AppFixture f;
    QCOMPARE(QApplication::font(), standard);
    const QFont face = f.window->font();
    QCOMPARE(face.pointSize(), 8);
    QVERIFY(face != standard);
    // The face is the first installed of Liberation Sans and Arial, else the standard family.
    QFont listed = standard;
    // Families are tried in this order, so the expected face is resolved by the same fallback on
    // whatever machine the test runs.
    listed.setFamilies({"Liberation Sans", "Arial", standard.family()});
    listed.setPointSize(8);
    // QFontInfo reports the font that was really matched. Comparing the requested families would
    // say nothing about what is drawn.
    QCOMPARE(QFontInfo(face).family(), QFontInfo(listed).family());
    QCOMPARE(QFontInfo(face).pixelSize(), QFontInfo(listed).pixelSize());
    // The casts give the braced list one element type; without them the range loop could not
    // deduce it from text boxes, a label and a menu bar.
    for (QWidget *control : {static_cast<QWidget *>(f.window->controls().textBox(0, 0)),
                             static_cast<QWidget *>(f.window->controls().textBox(1, 2)),
                             static_cast<QWidget *>(f.window->controls().captionLabel(0, 0)),
                             static_cast<QWidget *>(f.window->menuBar())})
        QCOMPARE(control->font(), face);
    // An entry without a menu, such as the last one, is passed over. The others must have the font
    // that the application sets for menus.
    for (QAction *a : f.window->menuBar()->actions())
        if (QMenu *menu = a->menu())
            QCOMPARE(menu->font(), QApplication::font(menu));
}

// Building the window leaves the library paths as they were, and every image format with them.
void tst_MainWindow::pluginsStayAvailable()
{
    // Both lists are recorded before the window is built and serve as the reference below.
    const QStringList paths = QCoreApplication::libraryPaths();
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    // Makes sure the format list has something in it, so that the comparison after construction
    // can notice a loss.
    QVERIFY(formats.contains("png"));
    AppFixture f;
    QCOMPARE(QCoreApplication::libraryPaths(), paths);
    QCOMPARE(QImageReader::supportedImageFormats(), formats);
    QVERIFY(f.start());
    // Compared once more, since showing and painting the window could also touch the paths.
    QCOMPARE(QCoreApplication::libraryPaths(), paths);
}

void tst_MainWindow::windowIsFixedAndCentred()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QCOMPARE(w.centralWidget()->size(), QSize(384, 353));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!w.windowIcon().isNull());
    const QImage icon = w.windowIcon().pixmap(32, 32).toImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    // The four samples sit on both sides of two colour changes in column 5: red ends at row 11,
    // magenta runs from 12 to 19, and blue begins at 20. A shift by one row would fail.
    QCOMPARE(QColor(icon.pixel(5, 11)), QColor(255, 0, 0));
    QCOMPARE(QColor(icon.pixel(5, 12)), QColor(255, 0, 255));
    QCOMPARE(QColor(icon.pixel(5, 19)), QColor(255, 0, 255));
    QCOMPARE(QColor(icon.pixel(5, 20)), QColor(0, 0, 255));
    // Centred on the 1280 x 1024 test screen.
    const QRect frame = w.frameGeometry();
    // The centre of a rectangle is rounded to a whole pixel when its size is even, hence the
    // tolerance of one pixel each way.
    QVERIFY2(qAbs(frame.center().x() - 640) <= 1 && qAbs(frame.center().y() - 512) <= 1,
             qPrintable(QString("frame %1,%2 %3x%4")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));
}

// The four rows are the combinations of two orientations and two effects.
void tst_MainWindow::previewPixels_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("vertical mirrored") << false << true;
    QTest::newRow("vertical linear") << false << false;
    QTest::newRow("horizontal mirrored") << true << true;
    QTest::newRow("horizontal linear") << true << false;
}

void tst_MainWindow::previewPixels()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, mirrored);
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // Through the option buttons, as the user clicks them.
    const int before = f.paintCount();
    // The window starts vertical and mirrored, so clicking one of those two is a click on a
    // selected button.
    QTest::mouseClick(horizontal ? w.controls().horizontalOption() : w.controls().verticalOption(),
                      Qt::LeftButton);
    QTest::mouseClick(mirrored ? w.controls().mirroredOption() : w.controls().linearOption(),
                      Qt::LeftButton);
    QCOMPARE(w.orientation(), short(horizontal ? 1 : -1));
    QCOMPARE(w.effect(), short(mirrored ? 1 : -1));
    // A repaint is due for each setting that leaves the start state: horizontal linear gives two,
    // vertical mirrored none.
    QCOMPARE(f.paintCount(), before + int(horizontal) + int(!mirrored));
    QVERIFY2(f.previewMismatches() == 0, qPrintable(f.lastMismatch));
    // The same on screen: the window's own rendering of its surface and shapes.
    const QImage shown
        = w.controls().surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const oracle::PreviewOracle &expected = f.expectedPreview();
    // Three pixels are taken off each side because the frame covers the edge of the blend.
    const QRect inner = w.controls().previewFrame->geometry().adjusted(3, 3, -3, -3);
    // Steps of 7 and 5 take a sample of the picture; accepts() decides for each point whether the
    // drawn colour fits what the oracle expects there.
    for (int y = inner.top(); y <= inner.bottom(); y += 7)
        for (int x = inner.left(); x <= inner.right(); x += 5)
            QVERIFY2(expected.at(x, y).accepts(shown.pixel(x, y), f.background()),
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    // The frame is black, three pixels wide.
    const QRect outer = w.controls().previewFrame->geometry();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(QColor(shown.pixel(outer.center().x(), outer.top() + i)), QColor(Qt::black));
}

void tst_MainWindow::startBlendBandColours()
{
    AppFixture f;
    QVERIFY(f.start());
    const QImage image = f.surfaceImage();
    // In a vertical blend the colour changes from row to row, so one column through the middle is
    // enough.
    const int x = f.window->controls().previewFrame->geometry().center().x();
    // Row 10 of 18 twips lies on pixel row 95 and carries band 20; row 51, the fold, carries
    // band 102 on pixel row 144; row 90 mirrors row 12 (band 24) on pixel row 191.
    QCOMPARE(QColor(image.pixel(x, 95)), QColor(153, 109, 19));
    // The values fit (band - 1) / 102 of the way from the top colour to the bottom one: for red,
    // 130 + 125 * 101 / 102 = 253.8, which gives 254. Row 51 starts at 1245 + 51 * 18 = 2163
    // twips, which is pixel row 144.
    QCOMPARE(QColor(image.pixel(x, 144)), QColor(254, 253, 99));
    QCOMPARE(QColor(image.pixel(x, 191)), QColor(158, 116, 23));
}

void tst_MainWindow::nothingLeftAroundThePreview_data()
{
    // Option buttons clicked one after the other: 0 vertical, 1 horizontal, 2 linear, 3 mirrored.
    QTest::addColumn<QList<int>>("clicks");
    // The sequences start from vertical mirrored, so {2, 3} paints a linear blend and then the
    // mirrored one over it.
    QTest::newRow("vertical: linear, mirrored") << QList<int> {2, 3};
    QTest::newRow("horizontal: mirrored, linear, mirrored") << QList<int> {1, 2, 3};
    QTest::newRow("linear: vertical, horizontal, vertical") << QList<int> {2, 1, 0, 1, 0};
    QTest::newRow("mirrored: horizontal, vertical") << QList<int> {1, 0};
    // These clicks pass through the four combinations, and some are reached from different
    // predecessors.
    QTest::newRow("every case in turn") << QList<int> {2, 1, 3, 0, 2, 3, 1, 2, 0};
}

// The last band of a linear blend reaches beyond the preview's rectangle: whatever the blend and
// whichever came before it, nothing of it shows outside the frame, only the window's background.
void tst_MainWindow::nothingLeftAroundThePreview()
{
    QFETCH(QList<int>, clicks);
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // The position in this array is the number used in the click lists, so the two must be kept in
    // the same order.
    QRadioButton *const options[4]
        = {w.controls().verticalOption(), w.controls().horizontalOption(),
           w.controls().linearOption(), w.controls().mirroredOption()};
    // The preview's rectangle: 2895 / 15 = 193 to 5685 / 15 = 379 across, 1245 / 15 = 83 to
    // 3090 / 15 = 206 down.
    const QRect preview(QPoint(193, 83), QPoint(378, 205));
    // The checks run after each click. Testing only the final picture would miss remains that a
    // later blend covered.
    for (int click : clicks) {
        QTest::mouseClick(options[click], Qt::LeftButton);
        const QString blend
            = QStringLiteral("orientation %1, effect %2: ").arg(w.orientation()).arg(w.effect());
        QString first;
        // Looks at a border four pixels wide around the rectangle. The text in first goes into the
        // failure message together with the settings.
        QVERIFY2(strayPixelsAround(f.surfaceImage(), preview, 4, f.background(), &first) == 0,
                 qPrintable(blend + first));
        QVERIFY2(f.previewMismatches() == 0, qPrintable(blend + f.lastMismatch));
    }
}

void tst_MainWindow::optionAlreadySelectedChangesNothing()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    const int before = f.paintCount();
    // The deep copy keeps the reference independent of the surface's image, which a repaint would
    // change.
    const QImage image = f.surfaceImage().copy();
    QTest::mouseClick(w.controls().verticalOption(), Qt::LeftButton);
    QTest::mouseClick(w.controls().mirroredOption(), Qt::LeftButton);
    // The count shows that no repaint ran at all; equal pixels alone would also come from painting
    // the same blend again.
    QCOMPARE(f.paintCount(), before);
    QCOMPARE(w.orientation(), short(-1));
    QCOMPARE(w.effect(), short(1));
    QCOMPARE(f.surfaceImage(), image);
}

void tst_MainWindow::coveringRestoresThePreview()
{
    AppFixture f;
    QVERIFY(f.start());
    // The preview only: the caret blinks in the focused box.
    const QRect preview = f.window->controls().previewFrame->geometry();
    // Taken from the widget and not from the stored image, so the comparison covers what is shown
    // on screen.
    const QImage before = f.window->controls().surface->grab(preview).toImage();
    // Has no parent, so it is a window of its own and can lie over the main window.
    QWidget cover;
    cover.setGeometry(f.window->geometry());
    cover.show();
    // Waiting runs the event loop, which lets the covering and, further down, the uncovering be
    // processed.
    QTest::qWait(20);
    cover.hide();
    QTest::qWait(20);
    QCOMPARE(f.window->controls().surface->grab(preview).toImage(), before);
}

void tst_MainWindow::tabOrder()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // The order starts after the box that has the focus and ends by coming back to it. The
    // horizontal and linear buttons are missing because they are not selected at the start.
    const QList<QWidget *> expected {
        w.controls().textBox(0, 1), w.controls().textBox(0, 2),    w.controls().textBox(1, 0),
        w.controls().textBox(1, 1), w.controls().textBox(1, 2),    w.controls().topButton,
        w.controls().bottomButton,  w.controls().verticalOption(), w.controls().mirroredOption(),
        w.controls().reverseButton, w.controls().randomButton,     w.controls().hideButton,
        w.controls().sampleButton,  w.controls().textBox(0, 0)};
    QCOMPARE(QApplication::focusWidget(), w.controls().textBox(0, 0));
    for (QWidget *next : expected) {
        // The key goes to whichever widget has the focus now, so each step goes on from the
        // previous one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
    }
    // Each option group is one stop, at its selected button.
    QTest::mouseClick(w.controls().horizontalOption(), Qt::LeftButton);
    QTest::mouseClick(w.controls().linearOption(), Qt::LeftButton);
    // Puts the focus on the button without pressing it; a click would run its command and move the
    // focus on.
    w.controls().bottomButton->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(w.controls().bottomButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.controls().horizontalOption());
    QTest::keyClick(w.controls().horizontalOption(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.controls().linearOption());
    QTest::keyClick(w.controls().linearOption(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.controls().reverseButton);
}

// Creates the application object and runs the private slots. The moc file has to be included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
