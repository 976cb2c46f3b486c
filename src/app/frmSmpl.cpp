#include "frmSmpl.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>

#include "AppFont.h"
#include "RetainedSurface.h"
#include "SecondaryWindow.h"
#include "Twips.h"

namespace tintwave {

frmSmpl::frmSmpl(BlendSource source, QWidget *parent)
    // No system menu and no close box: the window is left through its menu.
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_source(std::move(source))
{
    setObjectName(QStringLiteral("frmSmpl"));
    setWindowTitle(QStringLiteral("Sample"));

    m_surface = new RetainedSurface(this);
    m_surface->setAccessibleName(QStringLiteral("Sample blend"));
    setCentralWidget(m_surface);
    const double s = pixelsPerTwipOf(m_surface);
    m_surface->setMinimumSize(1, 1);
    connect(m_surface, &RetainedSurface::surfaceResized, this, &frmSmpl::repaintBlend);

    Label1 = new QLabel(QStringLiteral("Resize This Form"), m_surface);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font = controlFont(Label1->font(), 12);
    font.setFamilies(QStringList(QStringLiteral("MS Sans Serif")) + font.families());
    font.setBold(true);
    Label1->setFont(font);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // No background of its own: the blend shows behind the text.
    Label1->setAutoFillBackground(false);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    placeInTwips(Label1, 105, 90, 1335, 645);

    mnuExit = menuBar()->addAction(QStringLiteral("&Close"), this, &frmSmpl::returnRequested);
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    // The stored client size; the menu bar comes on top of it.
    resize(twipsToPixels(3570, s), twipsToPixels(1620, s) + menuBar()->sizeHint().height());
}

void frmSmpl::repaintBlend()
{
    // The whole client area at once.
    m_surface->paintFormBlend(m_source ? m_source() : FormBlendArgs());
    ++m_paintCount;
}

void frmSmpl::closeEvent(QCloseEvent *event)
{
    // Some window managers offer a close command all the same: it must not strand the hidden
    // main window.
    closeOrReturn(this, event);
}

} // namespace tintwave
