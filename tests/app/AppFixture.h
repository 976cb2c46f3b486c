// Shared set-up for the main-window suites: a real FrmBlend on the offscreen platform, shown and
// activated as at start-up, with its message boxes recorded instead of shown.
#pragma once

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

#include "BlendOracle.h"
#include "ChannelEdit.h"
#include "ColourWell.h"
#include "FrmBlend.h"
#include "RetainedSurface.h"
#include "WellGrid.h"

namespace tintwave::testing {

struct Message
{
    QString title;
    QString text;
};

// A device pixel ratio as the exact fraction the double holds: Qt hands widgets their ratio with
// 16 bits of fraction ("1.1" is 72089 / 65536), which the painters then use as it is.
inline oracle::Rational exactRatio(double dpr)
{
    for (int bits = 0; bits <= 40; ++bits) {
        const double scaled = std::ldexp(dpr, bits);
        if (scaled == std::floor(scaled))
            return oracle::Rational(oracle::Int((long long)scaled), oracle::Int(1) << bits);
    }
    oracle::Rational::fail("a ratio with too many bits of fraction");
}

// A click on colour well k where a user clicks it: the middle of the well, on the grid that
// takes the wells' clicks.
inline void clickWell(FrmBlend &w, int k)
{
    QTest::mouseClick(w.controls().wellGrid, Qt::LeftButton, {},
                      w.controls().wells[k]->rectInGrid().center());
}

class AppFixture
{
public:
    // Builds the window; start() shows it as the program does.
    AppFixture() : window(newWindow())
    {
        window->setMessageBoxFunction([this](const QString &title, const QString &text) {
            messages.push_back({title, text});
        });
        for (int i = 0; i < 6; ++i) {
            QObject::connect(window->controls().textBox(i / 3, i % 3), &QLineEdit::textChanged,
                             window.get(), [this] { ++m_changeSignals; });
            QObject::connect(window->controls().scrollBar(i / 3, i % 3), &QScrollBar::valueChanged,
                             window.get(), [this] { ++m_changeSignals; });
        }
    }

    bool start()
    {
        window->showAndActivate();
        const bool started = QTest::qWaitFor([this] { return paintCount() > 0; }, 2000)
            && QApplication::activeWindow() == window.get();
        m_changeSignalsAtStart = m_changeSignals;
        return started;
    }

    // Values of the six scroll bars, top red first.
    std::array<int, 6> values() const
    {
        std::array<int, 6> v {};
        for (int i = 0; i < 6; ++i)
            v[i] = window->controls().scrollBar(i / 3, i % 3)->value();
        return v;
    }
    QStringList texts() const
    {
        QStringList t;
        for (const QString &s : window->channelTexts())
            t << s;
        return t;
    }
    void setValues(const std::array<int, 6> &v)
    {
        for (int i = 0; i < 6; ++i)
            window->controls().scrollBar(i / 3, i % 3)->setValue(v[i]);
    }

    // The surface as the window holds it, and the judge of what it must show: the blend of the
    // scroll bars and settings, worked out apart from the program.
    QImage surfaceImage() const { return window->controls().surface->image(); }
    const oracle::PreviewOracle &expectedPreview() const
    {
        const qreal dpr = surfaceImage().devicePixelRatio();
        const PreviewKey key {values(), window->orientation(), window->effect(), dpr};
        if (!m_preview || !(m_previewKey == key)) {
            m_preview.emplace(key.values, key.orientation, key.effect, exactRatio(dpr));
            m_previewKey = key;
        }
        return *m_preview;
    }
    // What an unpainted pixel of the surface shows: the window's background.
    QRgb background() const
    {
        return window->controls().surface->palette().color(QPalette::Window).rgb();
    }

    // Pixels of the surface that differ from what the blend must look like: inside the frame,
    // the frame itself, and everything around it, which must keep the background. `margin`
    // limits the look to that many logical pixels around the preview (where a stray band would
    // land); -1 looks at the whole surface. The first difference is described in lastMismatch.
    int previewMismatches(int margin = -1) const
    {
        const QImage actual = surfaceImage().convertToFormat(QImage::Format_RGB32);
        const oracle::PreviewOracle &expected = expectedPreview();
        QRect area = actual.rect();
        if (margin >= 0) {
            const int m = int(std::ceil(margin * actual.devicePixelRatio()));
            area &= QRect(QPoint(expected.left() - m, expected.top() - m),
                          QPoint(expected.right() + m - 1, expected.bottom() + m - 1));
        }
        oracle::Mismatch first;
        const int bad
            = oracle::countMismatches(Scan {actual}, expected, background(), area.left(),
                                      area.top(), area.right() + 1, area.bottom() + 1, &first);
        lastMismatch = bad ? QString::fromStdString(oracle::describe(first)) : QString();
        return bad;
    }
    mutable QString lastMismatch;

    // A 32-bit image read line by line, for the comparisons above.
    struct Scan
    {
        const QImage &image;
        int width() const { return image.width(); }
        int height() const { return image.height(); }
        std::uint32_t pixel(int x, int y) const
        {
            return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
        }
    };

    // Every painting of the preview since the window was built, and every change signal of the
    // twelve channel controls (a text box's text, a scroll bar's value) since start() returned.
    int paintCount() const { return int(previewPaints.count()); }
    int changeSignalsSinceStart() const { return m_changeSignals - m_changeSignalsAtStart; }

    // A new window, as the program's only one: first what the window system still holds for the
    // window of the case before, which it has just destroyed, is delivered. Under Wine, with
    // Qt's window system events delivered synchronously, the new window's show delivered it
    // otherwise, and the window lost the activation again just after the show gave it one.
    static std::unique_ptr<FrmBlend> newWindow()
    {
        QCoreApplication::processEvents();
        return std::make_unique<FrmBlend>();
    }

    std::unique_ptr<FrmBlend> window;
    QSignalSpy previewPaints {window.get(), &FrmBlend::previewPainted};

private:
    // The last judge built, kept while the blend stays the same.
    struct PreviewKey
    {
        std::array<int, 6> values {};
        int orientation = 0;
        int effect = 0;
        qreal dpr = 0;
        bool operator==(const PreviewKey &) const = default;
    };
    mutable std::optional<oracle::PreviewOracle> m_preview;
    mutable PreviewKey m_previewKey;

public:
    std::vector<Message> messages;

private:
    int m_changeSignals = 0;
    int m_changeSignalsAtStart = 0;
};

// Pixels in the ring `ring` device pixels wide just outside the device rectangle `inside` that do
// not show `background`; the first is described in `first`.
inline int strayPixelsAround(const QImage &image, const QRect &inside, int ring, QRgb background,
                             QString *first = nullptr)
{
    int bad = 0;
    const QRect outside = inside.adjusted(-ring, -ring, ring, ring);
    for (int y = outside.top(); y <= outside.bottom(); ++y)
        for (int x = outside.left(); x <= outside.right(); ++x) {
            if (inside.contains(x, y) || !image.valid(x, y))
                continue;
            if ((image.pixel(x, y) & 0xffffff) != (background & 0xffffff)) {
                if (bad++ == 0 && first)
                    *first = QStringLiteral("pixel (%1, %2) is %3")
                                 .arg(x)
                                 .arg(y)
                                 .arg(QColor(image.pixel(x, y)).name());
            }
        }
    return bad;
}

// A window's surface painted whole by the form routine: the pixels that differ from the blend of
// `channels` over its drawing area (the surface's device pixels over its pixel ratio, which is
// its logical size wherever the ratio is whole) at the surface's pixel ratio.
// Pixels the routine leaves alone must show what `earlier` showed there (an image of the surface
// before the painting), or the window's background where it has no such pixel. The first
// difference is described in `first`.
inline int formMismatches(RetainedSurface *surface, const oracle::Channels &channels,
                          int orientation, int effect, QString *first = nullptr,
                          const QImage &earlier = QImage())
{
    const QImage image = surface->image().convertToFormat(QImage::Format_RGB32);
    const oracle::Rational ratio = exactRatio(image.devicePixelRatio());
    const oracle::FormOracle expected(oracle::Rational(image.width()) / ratio,
                                      oracle::Rational(image.height()) / ratio, channels,
                                      orientation, effect, ratio);
    const QRgb background = surface->palette().color(QPalette::Window).rgb();
    const QImage was = earlier.convertToFormat(QImage::Format_RGB32);
    const auto before = [&](int x, int y) {
        return was.valid(x, y) ? AppFixture::Scan {was}.pixel(x, y) : background;
    };
    oracle::Mismatch m;
    const int bad = oracle::countMismatches(AppFixture::Scan {image}, expected, before, 0, 0,
                                            image.width(), image.height(), &m);
    if (first)
        *first = bad ? QString::fromStdString(oracle::describe(m)) : QString();
    return bad;
}

inline int formMismatches(RetainedSurface *surface, const std::array<int, 6> &channels,
                          int orientation, int effect, QString *first = nullptr,
                          const QImage &earlier = QImage())
{
    return formMismatches(surface, oracle::channelsOf(channels), orientation, effect, first,
                          earlier);
}

} // namespace tintwave::testing
