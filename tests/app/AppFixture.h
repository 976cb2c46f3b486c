// Shared set-up for the main-window suites: a real FrmBlend on the offscreen platform, shown and
// activated as at start-up, with its message boxes recorded instead of shown.
#pragma once

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

#include <memory>

#include "BlendOracle.h"
#include "ChannelEdit.h"
#include "FrmBlend.h"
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
    }

    bool start()
    {
        window->showAndActivate();
        return QTest::qWaitFor([this] { return window->paintCount() > 0; }, 2000)
            && QApplication::activeWindow() == window.get();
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

    // The surface as the window holds it, and the judge of what it must show: the blend of the
    // scroll bars and settings, worked out apart from the program.
    QImage surfaceImage() const { return window->surface()->image(); }
    oracle::PreviewOracle expectedPreview() const
    {
        return oracle::PreviewOracle(values(), window->Orientation, window->Effect,
                                     oracle::ratioOf(surfaceImage().devicePixelRatio()));
    }
    // What an unpainted pixel of the surface shows: the window's background.
    QRgb background() const { return window->surface()->palette().color(QPalette::Window).rgb(); }

    // Pixels of the whole surface that differ from what the blend must look like: inside the
    // frame, the frame itself, and everything around it, which must keep the background. The
    // first is described in lastMismatch.
    int previewMismatches() const
    {
        const QImage actual = surfaceImage();
        oracle::Mismatch first;
        const int bad = oracle::countMismatches(actual, expectedPreview(), background(), 0, 0,
                                                actual.width(), actual.height(), &first);
        lastMismatch = bad ? QString::fromStdString(oracle::describe(first)) : QString();
        return bad;
    }
    mutable QString lastMismatch;

    std::unique_ptr<FrmBlend> window;
    std::vector<Message> messages;
};

} // namespace tintwave::testing
