// The main window's preview as it is painted: its pixels and bands, nothing left around it, no
// repaint for an option already selected, and the picture kept when the window is covered.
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

class tst_Preview : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void previewPixels_data();
    void previewPixels();
    void startBlendBandColours();
    void nothingLeftAroundThePreview_data();
    void nothingLeftAroundThePreview();
    void optionAlreadySelectedChangesNothing();
    void coveringRestoresThePreview();
};

void tst_Preview::previewPixels_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("vertical mirrored") << false << true;
    QTest::newRow("vertical linear") << false << false;
    QTest::newRow("horizontal mirrored") << true << true;
    QTest::newRow("horizontal linear") << true << false;
}

void tst_Preview::previewPixels()
{
    QFETCH(bool, horizontal);
    QFETCH(bool, mirrored);
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // Through the option buttons, as the user clicks them.
    const int before = f.paintCount();
    QTest::mouseClick(horizontal ? w.controls().horizontalOption() : w.controls().verticalOption(),
                      Qt::LeftButton);
    QTest::mouseClick(mirrored ? w.controls().mirroredOption() : w.controls().linearOption(),
                      Qt::LeftButton);
    QCOMPARE(w.orientation(), short(horizontal ? 1 : -1));
    QCOMPARE(w.effect(), short(mirrored ? 1 : -1));
    QCOMPARE(f.paintCount(), before + int(horizontal) + int(!mirrored));
    QVERIFY2(f.previewMismatches() == 0, qPrintable(f.lastMismatch));
    // The same on screen: the window's own rendering of its surface and shapes.
    const QImage shown
        = w.controls().surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const oracle::PreviewOracle &expected = f.expectedPreview();
    const QRect inner = w.controls().previewFrame->geometry().adjusted(3, 3, -3, -3);
    for (int y = inner.top(); y <= inner.bottom(); y += 7)
        for (int x = inner.left(); x <= inner.right(); x += 5)
            QVERIFY2(expected.at(x, y).accepts(shown.pixel(x, y), f.background()),
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    // The frame is black, three pixels wide.
    const QRect outer = w.controls().previewFrame->geometry();
    for (int i = 0; i < 3; ++i)
        QCOMPARE(QColor(shown.pixel(outer.center().x(), outer.top() + i)), QColor(Qt::black));
}

void tst_Preview::startBlendBandColours()
{
    AppFixture f;
    QVERIFY(f.start());
    const QImage image = f.surfaceImage();
    const int x = f.window->controls().previewFrame->geometry().center().x();
    // Row 10 of 18 twips lies on pixel row 95 and carries band 20; row 51, the fold, carries
    // band 102 on pixel row 144; row 90 mirrors row 12 (band 24) on pixel row 191.
    QCOMPARE(QColor(image.pixel(x, 95)), QColor(153, 109, 19));
    QCOMPARE(QColor(image.pixel(x, 144)), QColor(254, 253, 99));
    QCOMPARE(QColor(image.pixel(x, 191)), QColor(158, 116, 23));
}

void tst_Preview::nothingLeftAroundThePreview_data()
{
    // Option buttons clicked one after the other: 0 vertical, 1 horizontal, 2 linear, 3 mirrored.
    QTest::addColumn<QList<int>>("clicks");
    QTest::newRow("vertical: linear, mirrored") << QList<int> {2, 3};
    QTest::newRow("horizontal: mirrored, linear, mirrored") << QList<int> {1, 2, 3};
    QTest::newRow("linear: vertical, horizontal, vertical") << QList<int> {2, 1, 0, 1, 0};
    QTest::newRow("mirrored: horizontal, vertical") << QList<int> {1, 0};
    QTest::newRow("every case in turn") << QList<int> {2, 1, 3, 0, 2, 3, 1, 2, 0};
}

// The last band of a linear blend reaches beyond the preview's rectangle: whatever the blend and
// whichever came before it, nothing of it shows outside the frame, only the window's background.
void tst_Preview::nothingLeftAroundThePreview()
{
    QFETCH(QList<int>, clicks);
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    QRadioButton *const options[4]
        = {w.controls().verticalOption(), w.controls().horizontalOption(),
           w.controls().linearOption(), w.controls().mirroredOption()};
    // The preview's rectangle: 2895 / 15 = 193 to 5685 / 15 = 379 across, 1245 / 15 = 83 to
    // 3090 / 15 = 206 down.
    const QRect preview(QPoint(193, 83), QPoint(378, 205));
    for (int click : clicks) {
        QTest::mouseClick(options[click], Qt::LeftButton);
        const QString blend
            = QStringLiteral("orientation %1, effect %2: ").arg(w.orientation()).arg(w.effect());
        QString first;
        QVERIFY2(strayPixelsAround(f.surfaceImage(), preview, 4, f.background(), &first) == 0,
                 qPrintable(blend + first));
        QVERIFY2(f.previewMismatches() == 0, qPrintable(blend + f.lastMismatch));
    }
}

void tst_Preview::optionAlreadySelectedChangesNothing()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    const int before = f.paintCount();
    const QImage image = f.surfaceImage().copy();
    QTest::mouseClick(w.controls().verticalOption(), Qt::LeftButton);
    QTest::mouseClick(w.controls().mirroredOption(), Qt::LeftButton);
    QCOMPARE(f.paintCount(), before);
    QCOMPARE(w.orientation(), short(-1));
    QCOMPARE(w.effect(), short(1));
    QCOMPARE(f.surfaceImage(), image);
}

void tst_Preview::coveringRestoresThePreview()
{
    AppFixture f;
    QVERIFY(f.start());
    // The preview only: the caret blinks in the focused box.
    const QRect preview = f.window->controls().previewFrame->geometry();
    const QImage before = f.window->controls().surface->grab(preview).toImage();
    QWidget cover;
    cover.setGeometry(f.window->geometry());
    cover.show();
    QTest::qWait(20);
    cover.hide();
    QTest::qWait(20);
    QCOMPARE(f.window->controls().surface->grab(preview).toImage(), before);
}

QTEST_MAIN(tst_Preview)
#include "tst_preview.moc"
