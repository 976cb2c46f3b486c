// FrmBlend: the main window. It owns all of the program's state and every control the user edits.
//
// How the values keep each other in step:
//
//   * The six scroll bars (SRed, SGreen, SBlue, one per box) hold the channel values of record.
//     The text boxes (Rnum, Gnum, Bnum) mirror them as decimal text; Orientation and Effect are
//     the settings, mirrored by the option buttons.
//   * A text box's change (typed, pasted or written by code) validates its text and writes only
//     its own scroll bar (onTextChange in src/editing). Writing the text from inside that handling
//     re-enters it at once for the new text; the nested run always sees a valid text.
//   * A scroll bar's change (moved by the user or set by code) may switch the selected box, then
//     calls Blend and puts the focus in that channel's text box.
//   * Blend reads the six scroll bars and the settings, colours the swatches, rewrites all six
//     texts from the scroll bars and paints the preview into the retained image of the window's
//     surface. A rewritten text equals its scroll bar's value, so the write back raises nothing
//     and the chain ends: a control raises its change only when its content really differs.
//   * Commands that set several values at once (wells, favourites, Reverse, Randomize) raise
//     BlendHold or PresetHold on the way, so every Blend inside returns at once, then clear it and
//     call Blend once.
//   * The preview is painted only by Blend. The paint event only copies the retained image; the
//     first paint after each showing of the window asks for a Blend, queued after the paint.
//   * The activation handling (top box selected, focus in Rnum(0)) runs whenever the program
//     shows this window: at start, after a message box, on the way back from the mini and sample
//     windows. It does not run when the user merely switches back from another application.
//   * The focus handling of the text boxes (whole text selected) runs for focus moves only: a
//     menu, the menu bar or another window taking the keyboard for a while leaves the box's
//     caret and selection alone.
//   * While this window is hidden (Hide, Sample) no key or click reaches any of its controls.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

#include "PreviewGeometry.h"
#include "PreviewRenderer.h"
#include "RandomColours.h"
#include "RetainedSurface.h"

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tintwave {

class ChannelEdit;
class ShapeWidget;
class WellLabel;
class frmHide;
class frmSmpl;

class FrmBlend : public QMainWindow
{
    Q_OBJECT
public:
    explicit FrmBlend(QWidget *parent = nullptr);
    ~FrmBlend() override;

    // Brings the swatches, the six texts and the preview up to date from the scroll bars and
    // the settings. Returns at once while BlendHold or PresetHold is set.
    void Blend();
    // Selects the whole text of a channel text box.
    void SelectText(QLineEdit *MyText);
    // Centres a window's outer rectangle on its screen; its size is not changed.
    void CenterForm(QWidget *MyForm);
    // Fixes the preview geometry from the frame shape Shape1.
    void MeasurePreview();

    // Shows this window, makes it active and runs its activation handling.
    void showAndActivate();
    // Hides this window and shows it again, as after every message box.
    void hideAndShow();
    // Selects colour box k: white border on its mixed swatch, black on the other, focus to
    // Rnum(k). Does not repaint and does not change LastScrollBox.
    void selectBox(int k);

    // The commands, as the controls and menus run them.
    void applyWell(int k);
    void applyFavorite(int index); // 0 to 7
    void reverseColours();
    void randomizeColours();
    void copyToClipboard();
    void showCopyTheCode();
    void showGeneralInformation();
    void showAbout();
    void openMiniWindow();
    void openSampleWindow();
    // Leaving a secondary window: the main window comes back and the secondary one is unloaded.
    void returnFromMiniWindow();
    void returnFromSampleWindow();

    // Shows a modal message box (single OK, no icon) and waits for it. Replaceable for tests.
    using MessageBoxFunction = std::function<void(const QString &title, const QString &text)>;
    void setMessageBoxFunction(MessageBoxFunction function);
    void showMessage(const QString &title, const QString &text);

    // Clears the clipboard and puts the line on it as plain text; false when it did not take.
    // Replaceable for tests.
    using ClipboardWriter = std::function<bool(const QString &line)>;
    void setClipboardWriter(ClipboardWriter writer);
    static bool writeClipboard(const QString &line);

    // Randomize's generator; the default one is reseeded from the time of day on every click.
    void setRandomSource(std::unique_ptr<RandomSource> source);

    // The texts of the six channel boxes in the order top red, green, blue, bottom red, green,
    // blue.
    std::array<QString, 6> channelTexts() const;
    // The caption of lblCopied as set, carriage return included (the label shows it without).
    QString copiedCaption() const { return m_copiedCaption; }
    QString label7Caption() const { return m_label7Caption; }

    // Counters for tests and the random-use check: calls of Blend that painted, and the
    // deepest nesting of change handlers seen.
    int paintCount() const { return m_paintCount; }
    int maxHandlerDepth() const { return m_maxDepth; }

    RetainedSurface *surface() const { return m_surface; }
    frmHide *miniWindow() const;
    frmSmpl *sampleWindow() const;
    QRect previewPixelRect() const; // the preview rectangle (Shape1) in logical pixels

    // Controls, indexed by colour box (0 top, 1 bottom) where there is one per box.
    std::array<ChannelEdit *, 2> Rnum {};
    std::array<ChannelEdit *, 2> Gnum {};
    std::array<ChannelEdit *, 2> Bnum {};
    std::array<QScrollBar *, 2> SRed {};
    std::array<QScrollBar *, 2> SGreen {};
    std::array<QScrollBar *, 2> SBlue {};
    std::array<ShapeWidget *, 2> RedWindow {};
    std::array<ShapeWidget *, 2> GreenWindow {};
    std::array<ShapeWidget *, 2> BlueWindow {};
    std::array<ShapeWidget *, 2> MixWindow {};
    ShapeWidget *Shape1 = nullptr;
    ShapeWidget *Shape2 = nullptr;
    std::array<WellLabel *, 48> PR1 {};
    std::array<QLabel *, 6> captionLabels {}; // Label1 to Label6
    QLabel *Label7 = nullptr;
    QLabel *lblCopied = nullptr;
    QPushButton *cmdTop = nullptr;
    QPushButton *cmdBot = nullptr;
    QPushButton *cmdReverse = nullptr;
    QPushButton *cmdRandom = nullptr;
    QPushButton *cmdHide = nullptr;
    QPushButton *cmdReg = nullptr;
    QGroupBox *fraBlend = nullptr;
    QGroupBox *fraEffect = nullptr;
    QRadioButton *optVert = nullptr;
    QRadioButton *optHori = nullptr;
    QRadioButton *optLinear = nullptr;
    QRadioButton *optMirror = nullptr;
    QAction *mnuClip = nullptr;
    QAction *mnuFileExit = nullptr;
    std::array<QAction *, 8> mnuFav {}; // mnu1 to mnu8
    QAction *mnuHelp1 = nullptr;
    QAction *mnuHelp2 = nullptr;
    QAction *mnuAbout = nullptr;

    // State (values 0 until the load handling runs).
    short Orientation = 0; // 1 horizontal, -1 vertical
    short Effect = 0; // 1 mirrored, -1 linear
    short BlendHold = 0; // -1 set, 0 clear
    bool PresetHold = false;
    int SelectedBox = 0;
    int LastScrollBox = 0;

    PreviewGeometry preview; // set by MeasurePreview
    PreviewRenderer renderer;

    // The channel controls of box i, channel c (0 red, 1 green, 2 blue).
    ChannelEdit *textBox(int box, int channel) const;
    QScrollBar *scrollBar(int box, int channel) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createMenus();
    void setTabOrder();
    void load();
    void activationHandling();

    void writeText(QLineEdit *edit, const QString &text);
    FormBlendArgs formBlendFromTexts(bool fromOptionButtons) const;
    void onTextChanged(int box, int channel);
    void onScrollChanged(int box, int channel);
    void onEnter(int box, int channel);
    void onOptionClicked(bool orientation, short setting);
    void updateOptionTabStops();
    void updateAccessibleNames();

    friend class HandlerDepth;
    int m_depth = 0;
    int m_maxDepth = 0;
    int m_paintCount = 0;
    short m_swapHolder = 0;
    // The values the accessible names of the swatches and the preview were last built from.
    std::array<int, 9> m_namedValues {};
    bool m_namesSet = false;
    QString m_copiedCaption;
    QString m_label7Caption;

    RetainedSurface *m_surface = nullptr;
    QPointer<frmHide> m_mini;
    QPointer<frmSmpl> m_sample;
    MessageBoxFunction m_messageBox;
    ClipboardWriter m_clipboardWriter = &FrmBlend::writeClipboard;
    std::unique_ptr<RandomSource> m_random;
};

} // namespace tintwave
