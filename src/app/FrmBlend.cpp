#include "FrmBlend.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "AppFont.h"
#include "AppIcon.h"
#include "BlendSettings.h"
#include "BoxPainter.h"
#include "ChannelEdit.h"
#include "ChannelEditor.h"
#include "ChannelText.h"
#include "CodeLine.h"
#include "FavoriteTable.h"
#include "MessageTexts.h"
#include "RetainedSurface.h"
#include "ShapeWidget.h"
#include "Twips.h"
#include "WellLabel.h"
#include "WellTable.h"
#include "frmHide.h"
#include "frmSmpl.h"

namespace tintwave {

namespace {

constexpr double ClientWidth = 5760;
constexpr double ClientHeight = 5295;

// Set on a window centred before the window manager framed it.
const char *const PendingCentre = "tintwavePendingCentre";
const char *const BoxNames[2] = {"Top", "Bottom"};
const char *const ChannelNames[3] = {"red", "green", "blue"};

QString controlName(const char *name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

// The text box and scroll bar of one channel, as the change handling in src/editing sees them.
class ChannelPair : public ChannelControls
{
public:
    ChannelPair(FrmBlend *window, QLineEdit *edit, QScrollBar *bar)
        : m_window(window), m_edit(edit), m_bar(bar)
    { }
    std::string text() const override { return m_edit->text().toStdString(); }
    void setText(const std::string &text) override
    {
        m_edit->setText(QString::fromStdString(text));
    }
    int value() const override { return m_bar->value(); }
    void setValue(int value) override { m_bar->setValue(value); }
    void selectWholeText() override { m_window->SelectText(m_edit); }
    void reportInvalidEntry() override
    {
        const MessageText message = invalidEntryText();
        m_window->showMessage(message.title, message.text);
        m_window->hideAndShow();
    }

private:
    FrmBlend *m_window;
    QLineEdit *m_edit;
    QScrollBar *m_bar;
};

} // namespace

// Counts how deeply the change handlers nest inside each other.
class HandlerDepth
{
public:
    explicit HandlerDepth(FrmBlend *window) : m_window(window)
    {
        m_window->m_maxDepth = qMax(m_window->m_maxDepth, ++m_window->m_depth);
    }
    ~HandlerDepth() { --m_window->m_depth; }
    HandlerDepth(const HandlerDepth &) = delete;
    HandlerDepth &operator=(const HandlerDepth &) = delete;

private:
    FrmBlend *m_window;
};

FrmBlend::FrmBlend(QWidget *parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_random(std::make_unique<TimeSeededRandom>())
{
    setObjectName(QStringLiteral("FrmBlend"));
    setWindowTitle(QStringLiteral("Tintwave"));
    setWindowIcon(appIcon());
    // One face for the controls and the menu bar alike.
    setFont(controlFont(font()));
    createControls();
    createMenus();
    setTabOrder();
    // The window cannot be resized: the layout fixes it to the menu bar and the client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    load();
}

FrmBlend::~FrmBlend()
{
    // Children losing the focus while they are destroyed must not reach a half-destroyed window.
    for (QObject *child : findChildren<QObject *>())
        child->disconnect(this);
    delete m_mini;
    delete m_sample;
}

void FrmBlend::createControls()
{
    m_surface = new RetainedSurface(this);
    m_surface->setObjectName(QStringLiteral("surface"));
    const double s = pixelsPerTwipOf(m_surface);
    m_surface->setFixedSize(twipsToPixels(ClientWidth, s), twipsToPixels(ClientHeight, s));
    setCentralWidget(m_surface);
    connect(m_surface, &RetainedSurface::paintNotified, this, &FrmBlend::Blend);
    QWidget *const form = m_surface;

    static const int editTops[2][3] = {{135, 480, 825}, {3225, 3570, 3915}};
    static const int barTops[2][3] = {{165, 495, 840}, {3240, 3585, 3930}};
    static const int labelTops[2][3] = {{180, 540, 870}, {3285, 3630, 3960}};
    static const int swatchTops[2][3] = {{150, 495, 840}, {3240, 3585, 3930}};
    static const int startValues[2][3] = {{130, 75, 0}, {255, 255, 100}};
    static const char *const editNames[3] = {"Rnum", "Gnum", "Bnum"};
    static const char *const barNames[3] = {"SRed", "SGreen", "SBlue"};
    static const char *const swatchNames[3] = {"RedWindow", "GreenWindow", "BlueWindow"};
    static const char *const labelCaptions[3] = {"Red", "Green", "Blue"};

    for (int box = 0; box < 2; ++box) {
        for (int c = 0; c < 3; ++c) {
            auto *label = new QLabel(QString::fromLatin1(labelCaptions[c]), form);
            label->setObjectName(QStringLiteral("Label%1").arg(box * 3 + c + 1));
            placeInTwips(label, 60, labelTops[box][c], 525, 180);
            captionLabels[box * 3 + c] = label;

            auto *edit = new ChannelEdit(form);
            edit->setObjectName(controlName(editNames[c], box));
            placeInTwips(edit, 540, editTops[box][c], 405, 285);
            label->setBuddy(edit);
            (c == 0 ? Rnum : c == 1 ? Gnum : Bnum)[box] = edit;

            auto *bar = new QScrollBar(Qt::Horizontal, form);
            bar->setObjectName(controlName(barNames[c], box));
            bar->setRange(0, 255);
            bar->setSingleStep(10);
            bar->setPageStep(25);
            bar->setValue(startValues[box][c]);
            // The value changes only when a dragged thumb is released.
            bar->setTracking(false);
            bar->setFocusPolicy(Qt::NoFocus);
            placeInTwips(bar, 975, barTops[box][c], 1335, 255);
            (c == 0 ? SRed : c == 1 ? SGreen : SBlue)[box] = bar;

            auto *swatch = new ShapeWidget(form);
            swatch->setObjectName(controlName(swatchNames[c], box));
            swatch->setFillColor(Qt::black);
            placeInTwips(swatch, 2385, swatchTops[box][c], 420, 255);
            (c == 0 ? RedWindow : c == 1 ? GreenWindow : BlueWindow)[box] = swatch;

            connect(edit, &QLineEdit::textChanged, this, [this, box, c] { onTextChanged(box, c); });
            connect(bar, &QScrollBar::valueChanged, this,
                    [this, box, c] { onScrollChanged(box, c); });
            connect(edit, &ChannelEdit::enterPressed, this, [this, box, c] { onEnter(box, c); });
            connect(edit, &ChannelEdit::gotFocus, this, [this, edit](Qt::FocusReason reason) {
                SelectText(edit);
                // A mouse press lands after the focus and puts the caret where it was clicked:
                // select again once it has.
                if (reason == Qt::MouseFocusReason)
                    QTimer::singleShot(0, edit, [this, edit] {
                        if (edit->hasFocus())
                            SelectText(edit);
                    });
            });
            connect(edit, &ChannelEdit::lostFocus, this, [this, edit] { SelectText(edit); });
        }
        auto *mix = new ShapeWidget(form);
        mix->setObjectName(controlName("MixWindow", box));
        mix->setFillColor(Qt::black);
        placeInTwips(mix, 2880, box == 0 ? 150 : 3240, 1305, 945);
        MixWindow[box] = mix;
    }

    for (int k = 0; k < WellCount; ++k) {
        const auto &shown = Wells[k].shown;
        auto *well = new WellLabel(QColor(shown[0], shown[1], shown[2]), form);
        well->setObjectName(controlName("PR1", k));
        placeInTwips(well, wellLeft(k), wellTop(k), WellWidth, WellHeight);
        connect(well, &WellLabel::clicked, this, [this, k] { applyWell(k); });
        const auto &a = Wells[k].applied;
        well->setAccessibleName(QStringLiteral("Well %1: red %2, green %3, blue %4")
                                    .arg(k + 1)
                                    .arg(a[0])
                                    .arg(a[1])
                                    .arg(a[2]));
        PR1[k] = well;
    }

    auto makeButton
        = [form](const char *name, const char *caption, double l, double t, double w, double h) {
              auto *button = new QPushButton(QString::fromLatin1(caption), form);
              button->setObjectName(QString::fromLatin1(name));
              button->setAutoDefault(false);
              placeInTwips(button, l, t, w, h);
              return button;
          };
    cmdTop = makeButton("cmdTop", "&Top", 2385, 1230, 435, 285);
    cmdBot = makeButton("cmdBot", "&Bot", 2385, 2820, 435, 285);
    cmdReverse = makeButton("cmdReverse", "R&everse", 30, 4305, 1365, 375);
    cmdRandom = makeButton("cmdRandom", "&Randomize", 1470, 4305, 1365, 375);
    cmdHide = makeButton("cmdHide", "Hi&de", 2910, 4305, 1365, 375);
    cmdReg = makeButton("cmdReg", "&Sample", 4350, 4305, 1365, 375);
    connect(cmdTop, &QPushButton::clicked, this, [this] { selectBox(0); });
    connect(cmdBot, &QPushButton::clicked, this, [this] { selectBox(1); });
    connect(cmdReverse, &QPushButton::clicked, this, &FrmBlend::reverseColours);
    connect(cmdRandom, &QPushButton::clicked, this, &FrmBlend::randomizeColours);
    connect(cmdHide, &QPushButton::clicked, this, &FrmBlend::openMiniWindow);
    connect(cmdReg, &QPushButton::clicked, this, &FrmBlend::openSampleWindow);

    Label7 = new QLabel(form);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label7->setAlignment(Qt::AlignCenter);
    placeInTwips(Label7, 2460, 1575, 270, 1185);

    auto makeFrame = [form](const char *name, const char *caption, double t, double h) {
        auto *frame = new QGroupBox(QString::fromLatin1(caption), form);
        frame->setObjectName(QString::fromLatin1(name));
        placeInTwips(frame, 4305, t, 1395, h);
        return frame;
    };
    auto makeOption = [](QGroupBox *frame, const char *name, const char *caption, double t) {
        auto *option = new QRadioButton(QString::fromLatin1(caption), frame);
        option->setObjectName(QString::fromLatin1(name));
        placeInTwips(option, 150, t, 1110, 195);
        return option;
    };
    fraBlend = makeFrame("fraBlend", "Blend", 105, 1005);
    optVert = makeOption(fraBlend, "optVert", "&Vertical", 330);
    optHori = makeOption(fraBlend, "optHori", "H&orizontal", 690);
    fraEffect = makeFrame("fraEffect", "Effect", 3225, 975);
    optLinear = makeOption(fraEffect, "optLinear", "&Linear", 315);
    optMirror = makeOption(fraEffect, "optMirror", "&Mirrored", 660);
    // Each pair excludes itself; a click on the button already selected changes nothing, so
    // only a newly selected button counts as a click.
    for (QGroupBox *frame : {fraBlend, fraEffect}) {
        auto *group = new QButtonGroup(frame);
        for (QRadioButton *option : frame->findChildren<QRadioButton *>())
            group->addButton(option);
    }
    optVert->setChecked(true);
    optMirror->setChecked(true);
    updateOptionTabStops();
    const std::pair<QRadioButton *, short> options[]
        = {{optHori, Horizontal}, {optVert, Vertical}, {optMirror, Mirrored}, {optLinear, Linear}};
    for (const auto &entry : options) {
        const short setting = entry.second;
        const bool orientation = entry.first->parent() == fraBlend;
        connect(entry.first, &QRadioButton::toggled, this,
                [this, orientation, setting](bool checked) {
                    updateOptionTabStops();
                    if (checked)
                        onOptionClicked(orientation, setting);
                });
    }

    Shape2 = new ShapeWidget(form);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    placeInTwips(Shape2, 45, 4845, 5670, 360);
    lblCopied = new QLabel(QStringLiteral("Last Code Copied:"), form);
    lblCopied->setObjectName(QStringLiteral("lblCopied"));
    placeInTwips(lblCopied, 135, 4920, 5535, 225);
    m_copiedCaption = lblCopied->text();

    Shape1 = new ShapeWidget(form);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setBorderWidth(3);
    placeInTwips(Shape1, 2895, 1245, 2790, 1845);

    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!qobject_cast<QLineEdit *>(w) && !qobject_cast<QPushButton *>(w)
            && !qobject_cast<QRadioButton *>(w))
            w->setFocusPolicy(Qt::NoFocus);
    }
    updateAccessibleNames();
}

void FrmBlend::createMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    mnuClip
        = file->addAction(QStringLiteral("&Copy to Clipboard"), this, &FrmBlend::copyToClipboard);
    mnuClip->setObjectName(QStringLiteral("mnuClip"));
    file->addSeparator()->setObjectName(QStringLiteral("mnudash1"));
    mnuFileExit = file->addAction(QStringLiteral("E&xit"), this, [] { QApplication::quit(); });
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));

    QMenu *favs = menuBar()->addMenu(QStringLiteral("F&avorites"));
    favs->setObjectName(QStringLiteral("mnuFavs"));
    for (int i = 0; i < int(Favorites.size()); ++i) {
        mnuFav[i] = favs->addAction(QString::fromLatin1(Favorites[i].caption), this,
                                    [this, i] { applyFavorite(i); });
        mnuFav[i]->setObjectName(QStringLiteral("mnu%1").arg(i + 1));
    }

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelp1 = help->addAction(QStringLiteral("&Copy The Code"), this, &FrmBlend::showCopyTheCode);
    mnuHelp1->setObjectName(QStringLiteral("mnuHelp1"));
    mnuHelp2 = help->addAction(QStringLiteral("&General Information"), this,
                               &FrmBlend::showGeneralInformation);
    mnuHelp2->setObjectName(QStringLiteral("mnuHelp2"));

    // A command directly on the menu bar.
    mnuAbout = menuBar()->addAction(QStringLiteral("Abo&ut"), this, &FrmBlend::showAbout);
    mnuAbout->setObjectName(QStringLiteral("mnuAbout"));
}

void FrmBlend::setTabOrder()
{
    const QList<QWidget *> order {Rnum[0],    Gnum[0],   Bnum[0], Rnum[1], Gnum[1],   Bnum[1],
                                  cmdTop,     cmdBot,    optVert, optHori, optLinear, optMirror,
                                  cmdReverse, cmdRandom, cmdHide, cmdReg};
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void FrmBlend::load()
{
    CenterForm(this);
    Orientation = Vertical;
    Effect = Mirrored;
}

ChannelEdit *FrmBlend::textBox(int box, int channel) const
{
    return (channel == 0 ? Rnum : channel == 1 ? Gnum : Bnum)[box];
}

QScrollBar *FrmBlend::scrollBar(int box, int channel) const
{
    return (channel == 0 ? SRed : channel == 1 ? SGreen : SBlue)[box];
}

std::array<QString, 6> FrmBlend::channelTexts() const
{
    std::array<QString, 6> texts;
    for (int box = 0; box < 2; ++box)
        for (int c = 0; c < 3; ++c)
            texts[box * 3 + c] = textBox(box, c)->text();
    return texts;
}

frmHide *FrmBlend::miniWindow() const
{
    return m_mini;
}

frmSmpl *FrmBlend::sampleWindow() const
{
    return m_sample;
}

QRect FrmBlend::previewPixelRect() const
{
    return Shape1->geometry();
}

// ---- Painting ---------------------------------------------------------------------------------

void FrmBlend::Blend()
{
    if (BlendHold == -1)
        return;
    if (PresetHold)
        return;
    HandlerDepth depth(this);
    if (preview.ColumnCount == 0)
        MeasurePreview(); // never painted before an activation measured it; be safe all the same

    for (int box = 0; box < 2; ++box) {
        for (int c = 0; c < 3; ++c) {
            const int value = scrollBar(box, c)->value();
            renderer.setChannel(box, c, value);
            ShapeWidget *swatch = (c == 0 ? RedWindow : c == 1 ? GreenWindow : BlueWindow)[box];
            swatch->setFillColor(
                QColor(c == 0 ? value : 0, c == 1 ? value : 0, c == 2 ? value : 0));
            // Until its blue is copied, the mixed swatch shows the channels of the last call.
            const ColourValue mixed = renderer.boxColour(box);
            MixWindow[box]->setFillColor(QColor(redOf(mixed), greenOf(mixed), blueOf(mixed)));
            writeText(textBox(box, c), QString::number(value));
        }
    }

    BoxList boxes = renderer.render(preview, Orientation, Effect);
    // The last band of a linear blend reaches one band beyond the preview: keep it inside, so
    // that nothing stays behind outside the frame when the blend changes.
    for (FilledBox &b : boxes) {
        b.x0 = std::clamp(b.x0, preview.PreviewLeft, preview.PreviewRight);
        b.x1 = std::clamp(b.x1, preview.PreviewLeft, preview.PreviewRight);
        b.y0 = std::clamp(b.y0, preview.PreviewTop, preview.PreviewBottom);
        b.y1 = std::clamp(b.y1, preview.PreviewTop, preview.PreviewBottom);
    }
    QImage &image = m_surface->image();
    const double s = m_surface->pixelsPerTwip();
    fillBoxes(image, boxes, s);
    drawFrame(image, preview.PreviewLeft, preview.PreviewTop, preview.PreviewRight,
              preview.PreviewBottom, 3, rgb(0, 0, 0), s);
    m_surface->update(previewPixelRect().adjusted(-2, -2, 2, 2));
    ++m_paintCount;
    updateAccessibleNames();
}

void FrmBlend::writeText(QLineEdit *edit, const QString &text)
{
    // An equal text raises nothing: leave the caret where the user has it.
    if (edit->text() == text)
        return;
    edit->setText(text);
    // The box being typed in shows its new digits selected, so the next keystroke replaces them.
    if (edit->hasFocus())
        SelectText(edit);
}

void FrmBlend::MeasurePreview()
{
    const QRectF shape = twipsOf(Shape1);
    preview = tintwave::MeasurePreview(shape.left(), shape.top(), shape.width(), shape.height());
}

// ---- Activation, centring, showing ------------------------------------------------------------

void FrmBlend::CenterForm(QWidget *MyForm)
{
    MyForm->ensurePolished();
    if (MyForm->layout())
        MyForm->layout()->activate();
    if (!MyForm->testAttribute(Qt::WA_Resized) && !MyForm->isVisible())
        MyForm->adjustSize();
    const QScreen *screen = MyForm->screen() ? MyForm->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    // The outer size is known once the window manager has framed the window; until then the
    // window's own size stands for it, and the window is centred again once it is framed.
    const bool framed = MyForm->isVisible() && MyForm->frameGeometry().size() != MyForm->size();
    const QSize outer = framed ? MyForm->frameGeometry().size() : MyForm->size();
    const double left = area.width() / 2.0 - outer.width() / 2.0;
    const double top = area.height() / 2.0 - outer.height() / 2.0;
    MyForm->move(area.left() + int(std::floor(left)), area.top() + int(std::floor(top)));
    if (!framed && !MyForm->property(PendingCentre).toBool()) {
        MyForm->setProperty(PendingCentre, true);
        MyForm->installEventFilter(this);
    } else if (framed) {
        MyForm->setProperty(PendingCentre, false);
        MyForm->removeEventFilter(this);
    }
}

bool FrmBlend::eventFilter(QObject *watched, QEvent *event)
{
    auto *form = qobject_cast<QWidget *>(watched);
    if (form && form->isWindow() && form->property(PendingCentre).toBool()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::WindowActivate:
        case QEvent::Expose:
            if (form->isVisible() && form->frameGeometry().size() != form->size())
                CenterForm(form);
            break;
        case QEvent::Hide:
            // Shown again later, it keeps the place it has: centring is the loading's alone.
            form->setProperty(PendingCentre, false);
            form->removeEventFilter(this);
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrmBlend::showAndActivate()
{
    show();
    raise();
    activateWindow();
    // A hidden window shown again does not become active by itself on every platform; make it
    // so, then run the activation handling as the program's own activation.
    QApplication::setActiveWindow(this);
    activationHandling();
}

void FrmBlend::hideAndShow()
{
    hide();
    showAndActivate();
}

void FrmBlend::activationHandling()
{
    m_label7Caption = QStringLiteral("P\rR\rE\rS\rE\rT");
    Label7->setText(forDisplay(m_label7Caption));
    // The window's unit is always twips here: every control keeps its twip rectangle.
    MeasurePreview();
    SelectedBox = 0;
    MixWindow[0]->setBorderColor(Qt::white);
    MixWindow[1]->setBorderColor(Qt::black);
    Rnum[0]->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

void FrmBlend::closeEvent(QCloseEvent *event)
{
    // The close box, the system menu or a session ending: the program ends at once.
    event->accept();
    if (m_mini)
        m_mini->hide();
    if (m_sample)
        m_sample->hide();
    QCoreApplication::quit();
}

// ---- Box selection and the channel editors ----------------------------------------------------

void FrmBlend::selectBox(int k)
{
    SelectedBox = k;
    MixWindow[k]->setBorderColor(Qt::white);
    MixWindow[1 - k]->setBorderColor(Qt::black);
    updateAccessibleNames();
    Rnum[k]->setFocus(Qt::OtherFocusReason);
}

void FrmBlend::SelectText(QLineEdit *MyText)
{
    MyText->setSelection(0, int(MyText->text().size()));
}

void FrmBlend::onTextChanged(int box, int channel)
{
    HandlerDepth depth(this);
    ChannelPair pair(this, textBox(box, channel), scrollBar(box, channel));
    onTextChange(pair);
}

void FrmBlend::onScrollChanged(int box, int channel)
{
    HandlerDepth depth(this);
    if (box != LastScrollBox) {
        selectBox(box);
        LastScrollBox = box;
    }
    Blend();
    textBox(box, channel)->setFocus(Qt::OtherFocusReason);
}

void FrmBlend::onEnter(int box, int channel)
{
    if (channel < 2)
        textBox(box, channel + 1)->setFocus(Qt::OtherFocusReason);
    else
        Rnum[1 - box]->setFocus(Qt::OtherFocusReason);
}

void FrmBlend::onOptionClicked(bool orientation, short setting)
{
    if (orientation)
        Orientation = setting;
    else
        Effect = setting;
    Blend();
}

void FrmBlend::updateOptionTabStops()
{
    // Each option group is one Tab stop, at its selected button.
    for (QRadioButton *option : {optVert, optHori, optLinear, optMirror})
        option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

// ---- Commands ---------------------------------------------------------------------------------

void FrmBlend::applyWell(int k)
{
    if (k < 0 || k >= WellCount)
        return;
    const int b = SelectedBox;
    const auto &applied = Wells[k].applied;
    BlendHold = -1;
    for (int c = 0; c < 3; ++c)
        scrollBar(b, c)->setValue(applied[c]);
    for (int c = 0; c < 3; ++c)
        writeText(textBox(b, c), QString::number(scrollBar(b, c)->value()));
    BlendHold = 0;
    Blend();
}

void FrmBlend::applyFavorite(int index)
{
    if (index < 0 || index >= int(Favorites.size()))
        return;
    const Favorite &favorite = Favorites[index];
    PresetHold = true;
    for (int i = 0; i < 6; ++i)
        textBox(i / 3, i % 3)->setText(QString::number(favorite.channels[i]));
    Orientation = favorite.orientation;
    optVert->setChecked(Orientation == Vertical);
    optHori->setChecked(Orientation == Horizontal);
    Effect = favorite.effect;
    optMirror->setChecked(Effect == Mirrored);
    optLinear->setChecked(Effect == Linear);
    PresetHold = false;
    Blend();
}

void FrmBlend::reverseColours()
{
    BlendHold = -1;
    for (int c = 0; c < 3; ++c) {
        m_swapHolder = short(scrollBar(0, c)->value());
        scrollBar(0, c)->setValue(scrollBar(1, c)->value());
        scrollBar(1, c)->setValue(m_swapHolder);
    }
    BlendHold = 0;
    Blend();
}

void FrmBlend::randomizeColours()
{
    BlendHold = -1;
    PresetHold = true;
    m_random->reseed(secondsSinceMidnight());
    for (int i = 0; i < 6; ++i)
        scrollBar(i / 3, i % 3)->setValue(randomChannel(m_random->next()));
    BlendHold = 0;
    PresetHold = false;
    Blend();
}

void FrmBlend::setRandomSource(std::unique_ptr<RandomSource> source)
{
    if (source)
        m_random = std::move(source);
}

bool FrmBlend::writeClipboard(const QString &line)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(line);
    // Reading back tells whether the line really went onto the clipboard.
    return clipboard->text() == line;
}

void FrmBlend::setClipboardWriter(ClipboardWriter writer)
{
    m_clipboardWriter = writer ? std::move(writer) : ClipboardWriter(&FrmBlend::writeClipboard);
}

void FrmBlend::copyToClipboard()
{
    std::array<std::string, 6> texts;
    const auto current = channelTexts();
    for (int i = 0; i < 6; ++i)
        texts[i] = current[i].toStdString();
    const QString line = QString::fromStdString(codeLine(texts, Orientation, Effect));

    if (!m_clipboardWriter(line)) {
        showMessage(QStringLiteral("Copy to Clipboard"),
                    QStringLiteral("The code line could not be put on the clipboard. Close any "
                                   "program that holds the clipboard and try again."));
        return;
    }
    m_copiedCaption
        = QString::fromUtf8(CopiedCaptionPrefix.data(), CopiedCaptionPrefix.size()) + line;
    // The label shows the line without its carriage return.
    lblCopied->setText(QString(m_copiedCaption).remove(QLatin1Char('\r')));
}

// ---- Messages ---------------------------------------------------------------------------------

void FrmBlend::setMessageBoxFunction(MessageBoxFunction function)
{
    m_messageBox = std::move(function);
}

void FrmBlend::showMessage(const QString &title, const QString &text)
{
    if (m_messageBox) {
        m_messageBox(title, text);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, forDisplay(text), QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    // Wide enough for its title to show in the window manager's title bar.
    // A spacer across the box's grid sets a lower bound and leaves the word wrap alone.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(box.fontMetrics().horizontalAdvance(title) * 2 + 80, 0,
                                      QSizePolicy::Minimum, QSizePolicy::Expanding),
                      grid->rowCount(), 0, 1, grid->columnCount());
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}

void FrmBlend::showCopyTheCode()
{
    const MessageText m = copyTheCodeText();
    showMessage(m.title, m.text);
    hideAndShow();
}

void FrmBlend::showGeneralInformation()
{
    const MessageText m = generalInformationText();
    showMessage(m.title, m.text);
    hideAndShow();
}

void FrmBlend::showAbout()
{
    const MessageText m = aboutText();
    showMessage(m.title, m.text);
    hideAndShow();
}

// ---- Secondary windows ------------------------------------------------------------------------

FormBlendArgs FrmBlend::formBlendFromTexts(bool fromOptionButtons) const
{
    // The number each text begins with, unrounded, as the generated line passes it: a standing
    // 7.4 paints as 7.4 does in the user's project.
    FormBlendArgs blend;
    const auto texts = channelTexts();
    for (int i = 0; i < 6; ++i)
        blend.channels[i] = leadingNumber(texts[i].toStdString());
    if (fromOptionButtons) {
        blend.orientation = optVert->isChecked() ? Vertical : Horizontal;
        blend.effect = optMirror->isChecked() ? Mirrored : Linear;
    } else {
        blend.orientation = Orientation;
        blend.effect = Effect;
    }
    return blend;
}

void FrmBlend::openMiniWindow()
{
    hide();
    if (!m_mini) {
        m_mini = new frmHide();
        connect(m_mini, &frmHide::returnRequested, this, &FrmBlend::returnFromMiniWindow);
    }
    CenterForm(m_mini);
    m_mini->paintBlend(formBlendFromTexts(false));
    m_mini->show();
}

void FrmBlend::openSampleWindow()
{
    if (!m_sample) {
        // The sample window reads the option buttons, not the settings.
        m_sample = new frmSmpl([this] { return formBlendFromTexts(true); });
        connect(m_sample, &frmSmpl::returnRequested, this, &FrmBlend::returnFromSampleWindow);
    }
    CenterForm(m_sample);
    hide();
    m_sample->show();
}

void FrmBlend::returnFromMiniWindow()
{
    showAndActivate();
    if (m_mini) {
        m_mini->hide();
        m_mini->deleteLater();
        m_mini = nullptr;
    }
}

void FrmBlend::returnFromSampleWindow()
{
    if (m_sample) {
        m_sample->hide();
        m_sample->deleteLater();
        m_sample = nullptr;
    }
    showAndActivate();
}

// ---- Accessibility ----------------------------------------------------------------------------

void FrmBlend::updateAccessibleNames()
{
    // Setting a name raises an accessibility event even when it is the same: set changes only.
    const auto name = [](QWidget *widget, const QString &text) {
        if (widget->accessibleName() != text)
            widget->setAccessibleName(text);
    };
    for (int box = 0; box < 2; ++box) {
        const QString boxName = QString::fromLatin1(BoxNames[box]);
        for (int c = 0; c < 3; ++c) {
            const QString channel
                = boxName + QLatin1Char(' ') + QString::fromLatin1(ChannelNames[c]);
            name(textBox(box, c), channel);
            name(scrollBar(box, c), channel);
            ShapeWidget *swatch = (c == 0 ? RedWindow : c == 1 ? GreenWindow : BlueWindow)[box];
            name(swatch,
                 QStringLiteral("%1 swatch: %2").arg(channel).arg(scrollBar(box, c)->value()));
        }
        name(MixWindow[box],
             QStringLiteral("%1 colour: red %2, green %3, blue %4%5")
                 .arg(boxName)
                 .arg(SRed[box]->value())
                 .arg(SGreen[box]->value())
                 .arg(SBlue[box]->value())
                 .arg(SelectedBox == box ? QStringLiteral(", selected") : QString()));
    }
    name(Shape1,
         QStringLiteral("Preview: %1 %2 blend from red %3, green %4, blue %5 to red %6, "
                        "green %7, blue %8")
             .arg(Orientation == Horizontal ? QStringLiteral("horizontal")
                                            : QStringLiteral("vertical"),
                  Effect == Mirrored ? QStringLiteral("mirrored") : QStringLiteral("linear"))
             .arg(SRed[0]->value())
             .arg(SGreen[0]->value())
             .arg(SBlue[0]->value())
             .arg(SRed[1]->value())
             .arg(SGreen[1]->value())
             .arg(SBlue[1]->value()));
}

} // namespace tintwave
