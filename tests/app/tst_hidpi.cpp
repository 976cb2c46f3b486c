// The windows at a device pixel ratio of 2: same proportions, sharp text, and a preview without
// seams. Runs on an offscreen screen of dpr 2.
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "AppFixture.h"
#include "MiniWindow.h"
#include "SampleWindow.h"

using namespace tintwave;
using namespace tintwave::testing;

class tst_HiDpi : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void mainWindowKeepsItsProportions();
    void previewHasNoSeams_data();
    void previewHasNoSeams();
    void secondaryWindowsCoverTheirArea();
    void nothingLeftAroundThePreview();
};

void tst_HiDpi::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
}

void tst_HiDpi::mainWindowKeepsItsProportions()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // Logical sizes as at dpr 1; the device has twice the pixels in each direction.
    QCOMPARE(w.centralWidget()->size(), QSize(384, 353));
    QCOMPARE(w.previewPixelRect(), QRect(193, 83, 186, 123));
    QCOMPARE(w.textBox(0, 0)->geometry(), QRect(36, 9, 27, 19));
    const QImage surface = f.surfaceImage();
    QCOMPARE(surface.size(), QSize(768, 706));
    QCOMPARE(surface.devicePixelRatio(), 2.0);
    // Text is drawn at the device's resolution: a grab holds twice the pixels.
    const QPixmap grabbed = w.textBox(0, 0)->grab();
    QCOMPARE(grabbed.devicePixelRatio(), 2.0);
    QCOMPARE(grabbed.size(), QSize(54, 38));
    // The frame is three logical pixels: six device pixels.
    const QImage shown = w.surface()->grab().toImage();
    const int x = 2 * w.previewPixelRect().center().x();
    for (int i = 0; i < 6; ++i)
        QCOMPARE(QColor(shown.pixel(x, 2 * 83 + i)), QColor(Qt::black));
    QVERIFY(QColor(shown.pixel(x, 2 * 83 + 6)) != QColor(Qt::black));
}

void tst_HiDpi::previewHasNoSeams_data()
{
    QTest::addColumn<int>("favorite");
    QTest::newRow("vertical mirrored") << 0;
    QTest::newRow("vertical linear") << 1;
    QTest::newRow("horizontal mirrored") << 2;
    QTest::newRow("metal bar") << 6;
}

void tst_HiDpi::previewHasNoSeams()
{
    QFETCH(int, favorite);
    AppFixture f;
    QVERIFY(f.start());
    f.window->favoriteAction(favorite)->trigger();
    QVERIFY2(f.previewMismatches() == 0, qPrintable(f.lastMismatch));
    // No pixel inside the frame keeps the window's background.
    const QImage image = f.surfaceImage();
    const QColor background = f.window->surface()->palette().color(QPalette::Window);
    const QRect inner = f.window->previewPixelRect().adjusted(3, 3, -3, -3);
    for (int y = 2 * inner.top(); y < 2 * (inner.bottom() + 1); ++y)
        for (int x = 2 * inner.left(); x < 2 * (inner.right() + 1); ++x)
            QVERIFY2(QColor(image.pixel(x, y)) != background,
                     qPrintable(QString("background at %1,%2").arg(x).arg(y)));
}

void tst_HiDpi::secondaryWindowsCoverTheirArea()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    w.favoriteAction(2)->trigger(); // horizontal: the first box covers the left edge
    QTest::mouseClick(w.hideButton(), Qt::LeftButton);
    MiniWindow *mini = w.miniWindow();
    QVERIFY(mini);
    QCOMPARE(mini->surface()->size(), QSize(116, 42));
    QCOMPARE(mini->surface()->image().size(), QSize(232, 84));
    QCOMPARE(mini->returnButton()->geometry(), QRect(8, 9, 98, 26));
    QString first;
    QVERIFY2(formMismatches(mini->surface(), f.values(), 1, 1, &first) == 0, qPrintable(first));
    QTest::mouseClick(mini->returnButton(), Qt::LeftButton);

    QTest::mouseClick(w.sampleButton(), Qt::LeftButton);
    SampleWindow *sample = w.sampleWindow();
    QVERIFY(sample);
    sample->resize(400, 300);
    QTRY_COMPARE(sample->surface()->image().width(), 2 * sample->surface()->width());
    const QImage image = sample->surface()->image();
    const QColor background = sample->surface()->palette().color(QPalette::Window);
    // Every pixel but the last band's strip at the right edge shows the blend.
    int bare = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() - 2; ++x)
            bare += QColor(image.pixel(x, y)) == background;
    QCOMPARE(bare, 0);
    QVERIFY2(formMismatches(sample->surface(), f.values(), 1, 1, &first) == 0, qPrintable(first));
    QCOMPARE(sample->resizeLabel()->geometry(), QRect(7, 6, 89, 43));
    sample->closeAction()->trigger();
}

// At twice the pixels the last band of a linear blend reaches a pixel and more beyond the frame:
// nothing of it may show there, whichever blend came before.
void tst_HiDpi::nothingLeftAroundThePreview()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    // The preview's rectangle in device pixels: 2895 * 2 / 15 = 386 to 758, 166 to 412.
    const QRect preview(QPoint(386, 166), QPoint(757, 411));
    for (QRadioButton *option : {w.linearOption(), w.horizontalOption(), w.mirroredOption(),
                                 w.linearOption(), w.verticalOption(), w.mirroredOption()}) {
        QTest::mouseClick(option, Qt::LeftButton);
        const QString blend
            = QStringLiteral("orientation %1, effect %2: ").arg(w.orientation()).arg(w.effect());
        QString first;
        QVERIFY2(strayPixelsAround(f.surfaceImage(), preview, 8, f.background(), &first) == 0,
                 qPrintable(blend + first));
        QVERIFY2(f.previewMismatches() == 0, qPrintable(blend + f.lastMismatch));
    }
}

QTEST_MAIN(tst_HiDpi)
#include "tst_hidpi.moc"
