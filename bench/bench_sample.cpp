// The sample window's whole repaint: the form routine painting its surface, then the paint event
// into the window's backing store and the flush, against the same window painting one solid
// colour (a surface whose paint event fills the region to repaint with QPainter::fillRect).
//
//   bench_sample [--runs R] [--width W] [--height H]
//
// The drawing area is W x H logical pixels (3840 x 2160 by default) at the platform's pixel ratio.
// For comparison it also times the way a retained image of every pixel costs: Tintwave into a
// full image, then a paint event that copies it. Each of the R runs repaints every window once
// untimed and once timed, in a new shuffled order each run; a ratio is the median over the runs of
// (window / solid window) within the same run. Prints figures and the goal; fails on no time.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "RetainedSurface.h"
#include "SampleWindow.h"
#include "Tintwave.h"

using namespace tintwave;
using bench::Case;
using bench::Cases;

namespace {

// Counts the paint events of a widget.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Processes events until the counter has seen one more paint (a few seconds at most).
bool untilPainted(const PaintCounter &counter, int before)
{
    const auto start = bench::Clock::now();
    while (counter.paints == before) {
        if (bench::secondsSince(start) > 5)
            return false;
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents(); // the flush that follows the paint
    return true;
}

// The same window painting one solid colour.
class SolidSurface : public QWidget
{
public:
    SolidSurface() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(130, 75, 0));
    }
};

// A retained image of every pixel, copied by its paint event: the way the form routine's
// painting would cost without the band line.
class FullImageSurface : public QWidget
{
public:
    FullImageSurface() { setAttribute(Qt::WA_OpaquePaintEvent); }
    QImage image;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        const QRect r = event->rect();
        const qreal dpr = image.devicePixelRatio();
        painter.drawImage(r, image, QRectF(r.topLeft() * dpr, r.size() * dpr));
    }
};

QMainWindow *windowAround(QWidget *surface, QSize area)
{
    auto *window = new QMainWindow;
    window->menuBar()->addAction(QStringLiteral("&Close"));
    window->setCentralWidget(surface);
    window->resize(area.width(), area.height() + window->menuBar()->sizeHint().height());
    window->show();
    return window;
}

FormBlendArgs argsFor(const Case &c)
{
    FormBlendArgs args;
    args.channels = {130, 75, 0, 255, 255, 100};
    args.orientation = c.orientation;
    args.effect = c.effect;
    return args;
}

struct Method
{
    Method(std::string n, std::function<bool()> r) : name(std::move(n)), repaint(std::move(r)) { }
    std::string name;
    std::function<bool()> repaint;
    std::vector<double> seconds;
    std::vector<double> ratios;
};

} // namespace

int main(int argc, char **argv)
{
    bench::prepareQtEnvironment();
    const int runs = bench::intOption(argc, argv, "--runs", 21);
    const QSize area(bench::intOption(argc, argv, "--width", 3840),
                     bench::intOption(argc, argv, "--height", 2160));
    QApplication app(argc, argv);

    FormBlendArgs blend = argsFor(Cases[0]);
    SampleWindow sample([&blend] { return blend; });
    sample.resize(area.width(), area.height() + sample.menuBar()->sizeHint().height());
    sample.show();
    RetainedSurface *const surface = sample.surface();
    PaintCounter samplePaints(surface);

    auto *solid = new SolidSurface;
    QMainWindow *solidWindow = windowAround(solid, area);
    PaintCounter solidPaints(solid);

    auto *full = new FullImageSurface;
    QMainWindow *fullWindow = windowAround(full, area);
    PaintCounter fullPaints(full);
    const double pixelsPerTwip = surface->pixelsPerTwip();

    // Let every window show and settle at its size.
    const auto settle = bench::Clock::now();
    while (bench::secondsSince(settle) < 0.5)
        QCoreApplication::processEvents();
    full->image
        = QImage((QSizeF(full->size()) * full->devicePixelRatioF()).toSize(), QImage::Format_RGB32);
    full->image.setDevicePixelRatio(full->devicePixelRatioF());

    std::vector<Method> methods;
    methods.emplace_back("solid window", [&] {
        const int before = solidPaints.paints;
        solid->update();
        return untilPainted(solidPaints, before);
    });
    for (const Case &c : Cases)
        methods.emplace_back(std::string("sample window, ") + c.name, [&, c] {
            const int before = samplePaints.paints;
            blend = argsFor(c);
            surface->paintFormBlend(blend);
            return untilPainted(samplePaints, before);
        });
    for (const Case &c : Cases)
        methods.emplace_back(std::string("full image, ") + c.name, [&, c] {
            const int before = fullPaints.paints;
            Tintwave(full->image, pixelsPerTwip, 130, 75, 0, 255, 255, 100, c.orientation,
                     c.effect);
            full->update();
            return untilPainted(fullPaints, before);
        });

    std::mt19937 shuffler(20240601u);
    std::vector<std::size_t> order(methods.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    for (int run = 0; run < runs; ++run) {
        std::shuffle(order.begin(), order.end(), shuffler);
        std::vector<double> t(methods.size());
        for (const std::size_t i : order) {
            if (!methods[i].repaint()) {
                std::fprintf(stderr, "bench_sample: %s never painted\n", methods[i].name.c_str());
                return 1;
            }
            const auto start = bench::Clock::now();
            methods[i].repaint();
            t[i] = bench::secondsSince(start);
        }
        for (std::size_t i = 0; i < methods.size(); ++i) {
            methods[i].seconds.push_back(t[i]);
            methods[i].ratios.push_back(t[i] / t[0]);
        }
    }

    const QSize device = surface->deviceSize();
    std::printf("The sample window's whole repaint (platform %s, drawing area %dx%d device pixels "
                "at dpr %g): the form routine, the paint event and the flush; %d runs, each "
                "repaint timed alone, medians\n",
                qPrintable(QGuiApplication::platformName()), device.width(), device.height(),
                surface->devicePixelRatioF(), runs);
    std::printf("%-34s %10s %10s\n", "window", "ms", "/solid");
    for (const Method &m : methods)
        std::printf("%-34s %10.3f %10s\n", m.name.c_str(), bench::median(m.seconds) * 1e3,
                    bench::ratio(bench::median(m.ratios), 1).c_str());
    std::printf("(solid window: the same window whose paint event fills the region with one "
                "colour; full image: Tintwave into a retained image of every pixel, then a paint "
                "event that copies it)\n");
    char where[64];
    std::snprintf(where, sizeof where, "%dx%d, %s", device.width(), device.height(),
                  qPrintable(QGuiApplication::platformName()));
    for (std::size_t i = 0; i < std::size(Cases); ++i) {
        const double r = bench::median(methods[1 + i].ratios);
        bench::printGoal("4",
                         std::string("sample window repaint, ") + Cases[i].name + ", " + where
                             + ": at most 1.25x the window painting one solid colour",
                         bench::ratio(r, 1) + " the solid window", r <= 1.25);
    }
    delete solidWindow;
    delete fullWindow;
    return 0;
}
