// The keyboard and the focus on the real main window: which box shows a text cursor, what a key
// held with Alt, Ctrl or Meta does in a channel box, and what leaving the window for a menu or
// another application leaves behind.
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollBar>

#include "AppFixture.h"
#include "WellLabel.h"

using namespace tintwave;
using namespace tintwave::testing;

namespace {

// The tallest run of dark pixels in one pixel column of an image.
int tallestDarkRun(const QImage &image)
{
    int best = 0;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0;
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (std::max({c.red(), c.green(), c.blue()}) < 100)
                best = std::max(best, ++run);
            else
                run = 0;
        }
    }
    return best;
}

// A box's face as it is drawn, its frame left out.
QImage face(QLineEdit *box)
{
    return box->grab(box->rect().adjusted(2, 2, -2, -2)).toImage();
}

} // namespace

class tst_FocusAndKeys : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void onlyTheFocusedBoxDrawsACursor();
};

// A box that loses the focus selects its whole text, and a line edit shows its cursor with a
// selection: the cursor of a box without the focus must stay hidden all the same. Its digits
// are the tallest dark thing it may show; a cursor bar is a line high.
void tst_FocusAndKeys::onlyTheFocusedBoxDrawsACursor()
{
    AppFixture f;
    QVERIFY(f.start());
    FrmBlend &w = *f.window;
    const int digitHeight
        = QFontMetrics(w.Rnum[0]->font()).tightBoundingRect("0123456789").height();
    QVERIFY(QFontMetrics(w.Rnum[0]->font()).height() > digitHeight + 2);
    // Tab through the six boxes to Top and Bot.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.cmdBot);
    for (int i = 0; i < 6; ++i) {
        QLineEdit *box = w.textBox(i / 3, i % 3);
        QVERIFY2(tallestDarkRun(face(box)) <= digitHeight, qPrintable(box->objectName()));
    }
    // A well moves the focus through Rnum(0) to Gnum(0): 255, 0, 0 changes red and green.
    QTest::mouseClick(w.PR1[16], Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), w.Gnum[0]);
    for (int i = 0; i < 6; ++i) {
        QLineEdit *box = w.textBox(i / 3, i % 3);
        if (box != w.Gnum[0])
            QVERIFY2(tallestDarkRun(face(box)) <= digitHeight, qPrintable(box->objectName()));
    }
}

QTEST_MAIN(tst_FocusAndKeys)
#include "tst_focusandkeys.moc"
