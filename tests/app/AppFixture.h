// Shared set-up for the main-window suites: a real FrmBlend on the offscreen platform, shown and
// activated as at start-up, with its message boxes recorded instead of shown.
#pragma once

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <memory>

#include "BoxPainter.h"
#include "ChannelEdit.h"
#include "FrmBlend.h"
#include "PreviewRenderer.h"
#include "RetainedSurface.h"

namespace tintwave::testing {

struct Message
{
    QString title;
    QString text;
};

class AppFixture
{
public:
    // Builds the window; start() shows it as the program does.
    AppFixture() : window(std::make_unique<FrmBlend>())
    {
        window->setMessageBoxFunction([this](const QString &title, const QString &text) {
            messages.push_back({title, text});
        });
        for (int i = 0; i < 6; ++i) {
            QObject::connect(window->textBox(i / 3, i % 3), &QLineEdit::textChanged, window.get(),
                             [this] { ++m_changeSignals; });
            QObject::connect(window->scrollBar(i / 3, i % 3), &QScrollBar::valueChanged,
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
            v[i] = window->scrollBar(i / 3, i % 3)->value();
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
            window->scrollBar(i / 3, i % 3)->setValue(v[i]);
    }

    // The preview as the retained surface holds it, and as the blend of the scroll bars and
    // settings must look: each pixel the colour of the last box that covers it.
    QImage surfaceImage() const { return window->surface()->image(); }
    QImage expectedPreview() const
    {
        PreviewRenderer renderer;
        const BoxList boxes
            = renderer.render(window->preview(), values(), window->orientation(), window->effect());
        // A colour no blend here produces: any pixel left unpainted shows up as a mismatch.
        QImage image(surfaceImage().size(), QImage::Format_RGB32);
        image.setDevicePixelRatio(surfaceImage().devicePixelRatio());
        image.fill(QColor(1, 2, 3));
        fillBoxes(image, boxes, window->surface()->pixelsPerTwip());
        const auto &g = window->preview();
        drawFrame(image, g.PreviewLeft, g.PreviewTop, g.PreviewRight, g.PreviewBottom, 3,
                  rgb(0, 0, 0), window->surface()->pixelsPerTwip());
        return image;
    }

    // Pixels inside the 3-pixel frame of the preview that differ from the expected blend.
    int previewMismatches() const
    {
        const QImage actual = surfaceImage();
        const QImage expected = expectedPreview();
        const QRect inner = window->previewPixelRect().adjusted(3, 3, -3, -3);
        const qreal dpr = actual.devicePixelRatio();
        const QRect device((inner.topLeft() * dpr), (inner.size() * dpr));
        int bad = 0;
        for (int y = device.top(); y <= device.bottom(); ++y)
            for (int x = device.left(); x <= device.right(); ++x)
                bad += actual.pixel(x, y) != expected.pixel(x, y);
        return bad;
    }

    // Every painting of the preview since the window was built, and every change signal of the
    // twelve channel controls (a text box's text, a scroll bar's value) since start() returned.
    int paintCount() const { return int(previewPaints.count()); }
    int changeSignalsSinceStart() const { return m_changeSignals - m_changeSignalsAtStart; }

    std::unique_ptr<FrmBlend> window;
    QSignalSpy previewPaints {window.get(), &FrmBlend::previewPainted};
    std::vector<Message> messages;

private:
    int m_changeSignals = 0;
    int m_changeSignalsAtStart = 0;
};

} // namespace tintwave::testing
