// Tintwave: design a two-colour window blend and copy the Visual Basic line that paints it.
#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "AppIcon.h"
#include "FrmBlend.h"

namespace {

// Without a display Qt would abort with a backtrace; say what is wrong in one line instead.
bool displayAvailable()
{
    const auto set = [](const char *name) {
        const char *value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char *argv[])
{
    if (!displayAvailable()) {
        std::fprintf(stderr,
                     "tintwave: no display (DISPLAY is not set); on a machine without one, run "
                     "it as: xvfb-run -a %s\n",
                     argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tintwave"));
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    QApplication::setDesktopFileName(QStringLiteral("io.github.tintwave.Tintwave"));
    QApplication::setWindowIcon(tintwave::appIcon());
    // The program ends only through the main window: Exit, or closing it.
    QApplication::setQuitOnLastWindowClosed(false);

    tintwave::FrmBlend window;
    window.showAndActivate();
    return app.exec();
}
