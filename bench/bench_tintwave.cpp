// Cost of the form blend routine Tintwave over a whole window-sized image, against one solid fill
// of the same image and against a QLinearGradient fill of it.
//
//   bench_tintwave [--runs R] [--reps K] [--small]
//
// Images are RGB32 at a device pixel ratio of 1, painted at 1/15 pixel per twip (96 dpi).
// Baseline, the solid fill: in each run the faster of QPainter::fillRect of the whole image in one
// colour (painter begun and ended per call) and QImage::fill of the whole image; which of the two
// is faster varies from run to run on a busy machine. Both are shown on their own too. Each of
// the R runs times a batch of K calls of every method, in a shuffled order (each batch after one
// untimed call of its own method); a ratio is the median over the runs of (method / baseline)
// within the same run.
// --small uses a 192 x 108 image only (for a quick smoke run). Prints figures only.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "BoxPainter.h"
#include "FormBlend.h"
#include "Tintwave.h"

using namespace tintwave;
using bench::Case;
using bench::Cases;

namespace {

constexpr double PixelsPerTwip = 1.0 / 15.0;
constexpr int Top[3] = {130, 75, 0}; // the program's start colours
constexpr int Bottom[3] = {255, 255, 100};

struct Method
{
    std::string name;
    std::function<void()> work;
    std::vector<double> seconds;
    std::vector<double> ratios;
};

QLinearGradient gradientFor(const Case &c, int width, int height)
{
    QLinearGradient g(0, 0, c.orientation == 1 ? width : 0, c.orientation == 1 ? 0 : height);
    const QColor top(Top[0], Top[1], Top[2]);
    const QColor bottom(Bottom[0], Bottom[1], Bottom[2]);
    g.setColorAt(0, top);
    if (c.effect == 1) {
        g.setColorAt(0.5, bottom);
        g.setColorAt(1, top);
    } else {
        g.setColorAt(1, bottom);
    }
    return g;
}

void runSize(int width, int height, int runs, int reps)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    image.fill(Qt::white);
    const QColor solid(Top[0], Top[1], Top[2]);
    const double channels[6] = {Top[0], Top[1], Top[2], Bottom[0], Bottom[1], Bottom[2]};
    const double twipsW = width / PixelsPerTwip;
    const double twipsH = height / PixelsPerTwip;

    std::vector<Method> methods;
    methods.push_back({"QPainter::fillRect",
                       [&] {
                           QPainter painter(&image);
                           painter.fillRect(image.rect(), solid);
                       },
                       {},
                       {}});
    methods.push_back({"QImage::fill", [&] { image.fill(solid); }, {}, {}});
    for (const Case &c : Cases) {
        const QLinearGradient gradient = gradientFor(c, width, height);
        methods.push_back({std::string("QLinearGradient ") + c.name,
                           [&image, gradient] {
                               QPainter painter(&image);
                               painter.fillRect(image.rect(), QBrush(gradient));
                           },
                           {},
                           {}});
    }
    for (const Case &c : Cases)
        methods.push_back({std::string("Tintwave ") + c.name,
                           [&image, c] {
                               Tintwave(image, PixelsPerTwip, Top[0], Top[1], Top[2], Bottom[0],
                                        Bottom[1], Bottom[2], c.orientation, c.effect);
                           },
                           {},
                           {}});
    for (const Case &c : Cases) {
        if (c.orientation != 1)
            continue;
        methods.push_back({std::string("one-by-one ") + c.name,
                           [&, c] {
                               fillBoxesOneByOne(image,
                                                 formBlendBoxes(twipsW, twipsH, channels,
                                                                c.orientation, c.effect),
                                                 PixelsPerTwip);
                           },
                           {},
                           {}});
    }
    for (const Case &c : Cases)
        methods.push_back({std::string("box list only ") + c.name,
                           [&, c] {
                               const BoxList boxes = formBlendBoxes(twipsW, twipsH, channels,
                                                                    c.orientation, c.effect);
                               if (boxes.empty())
                                   std::abort();
                           },
                           {},
                           {}});

    for (Method &m : methods) // warm up: page in the image and the code
        m.work();
    std::mt19937 shuffler(20240601u);
    for (int run = 0; run < runs; ++run) {
        // Each run takes the methods in another order, so that no method always follows the same
        // one (a multi-threaded gradient fill, say).
        std::vector<std::size_t> order(methods.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::shuffle(order.begin(), order.end(), shuffler);
        std::vector<double> times(methods.size());
        for (const std::size_t i : order) {
            // One untimed call first, so that every batch starts from the cache state its own
            // method leaves (the gradient fills run on several threads and leave the image in
            // other cores' caches).
            methods[i].work();
            times[i] = bench::perCall(reps, methods[i].work);
        }
        // The solid fill of this run: the faster of Qt's two ways to fill the image.
        const double solidFill = std::min(times[0], times[1]);
        for (std::size_t i = 0; i < methods.size(); ++i) {
            methods[i].seconds.push_back(times[i]);
            methods[i].ratios.push_back(times[i] / solidFill);
        }
    }

    const double painterFill = bench::median(methods[0].seconds);
    const double imageFill = bench::median(methods[1].seconds);
    std::printf("%dx%d RGB32 (%.0f x %.0f twips), median of %d runs x %d calls\n", width, height,
                twipsW, twipsH, runs, reps);
    std::printf("%-36s %10s %10s %10s %10s %10s\n", "method", "ms/call", "/solid", "/fillRect",
                "/fill", "/gradient");
    for (std::size_t i = 0; i < methods.size(); ++i) {
        const Method &m = methods[i];
        const double t = bench::median(m.seconds);
        // Against the gradient of the same case, where there is one.
        std::string vsGradient = "";
        for (const Case &c : Cases) {
            const std::string suffix = c.name;
            if (m.name.size() > suffix.size()
                && m.name.compare(m.name.size() - suffix.size(), suffix.size(), suffix) == 0
                && m.name.rfind("QLinearGradient", 0) != 0) {
                for (const Method &g : methods)
                    if (g.name == std::string("QLinearGradient ") + c.name)
                        vsGradient = bench::ratio(t, bench::median(g.seconds));
            }
        }
        char ms[32];
        std::snprintf(ms, sizeof ms, "%.3f", t * 1e3);
        std::printf("%-36s %10s %10s %10s %10s %10s\n", m.name.c_str(), ms,
                    bench::ratio(bench::median(m.ratios), 1).c_str(),
                    bench::ratio(t, painterFill).c_str(), bench::ratio(t, imageFill).c_str(),
                    vsGradient.c_str());
    }
    std::printf("goal: Tintwave at most 1.5x the solid fill for the vertical cases, horizontal "
                "close to it:");
    for (const Method &m : methods) {
        if (m.name.rfind("Tintwave ", 0) != 0)
            continue;
        const double r = bench::median(m.ratios);
        std::printf(" %s %s%s;", m.name.c_str() + 9, bench::ratio(r, 1).c_str(),
                    r <= 1.5 ? "" : " (missed)");
    }
    std::printf("\n(/solid: median over the runs of the ratio to that run's solid fill, the "
                "faster of QPainter::fillRect and QImage::fill; /fillRect, /fill (QImage::fill) "
                "and /gradient (QLinearGradient fill of the same case): ratio of medians)\n\n");
}

} // namespace

int main(int argc, char **argv)
{
    bench::prepareQtEnvironment();
    const int runs = bench::intOption(argc, argv, "--runs", 31);
    const int reps = bench::intOption(argc, argv, "--reps", 5);
    // QPainter on a QImage needs no application, but the gradient and font machinery is happier
    // with one.
    QGuiApplication app(argc, argv);
    std::printf("Tintwave into a whole window image (pixelsPerTwip 1/15, dpr 1)\n\n");
    if (bench::flag(argc, argv, "--small")) {
        runSize(192, 108, runs, reps);
        return 0;
    }
    runSize(1920, 1080, runs, reps);
    runSize(3840, 2160, runs, std::max(1, reps / 2));
    return 0;
}
