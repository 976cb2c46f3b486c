// The reference for start-up figures: a bare Qt Widgets window of the main window's client size
// (5760 x 5295 twips) that quits after its first paint, measured exactly as the real window is.
// With --text it also shows one line of text in a QLabel: the same window with the cost of
// setting up fonts and drawing text, which any window with captions pays.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

class BareWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        if (m_done)
            return;
        m_done = true;
        QMetaObject::invokeMethod(
            this,
            [] {
                std::fputs("frame\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    }

private:
    bool m_done = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BareWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    const double pixelsPerTwip = window.logicalDpiX() / 1440.0;
    window.setFixedSize(int(std::lround(5760 * pixelsPerTwip)),
                        int(std::lround(5295 * pixelsPerTwip)));
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--text") == 0)
            (new QLabel(QStringLiteral("Top red 130"), &window))->move(10, 10);
    QTimer::singleShot(10000, &app, [] { QCoreApplication::exit(3); });
    window.show();
    return app.exec();
}
