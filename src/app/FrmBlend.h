// FrmBlend: the main window. It owns all of the program's state and runs every event of the
// controls the user edits, in the order the behaviour relies on.
//
// How the values keep each other in step:
//
//   * The six scroll bars hold the channel values of record. The text boxes mirror them as
//     decimal text; orientation() and effect() are the settings, mirrored by the option buttons.
//   * A text box's change (typed, pasted or written by code) validates its text and writes only
//     its own scroll bar (onTextChange in src/editing). Writing the text from inside that handling
//     re-enters it at once for the new text; the nested run always sees a valid text.
//   * A scroll bar's change (moved by the user or set by code) may switch the selected box, then
//     calls blend() and puts the focus in that channel's text box.
//   * blend() reads the six scroll bars and the settings, colours the swatches, rewrites all six
//     texts from the scroll bars and paints the preview into the retained image of the window's
//     surface, then emits previewPainted(). A rewritten text equals its scroll bar's value, so
//     the write back raises nothing and the chain ends: a control raises its change only when its
//     content really differs.
//   * Commands that set several values at once (wells, favourites, Reverse, Randomize) hold
//     blend() with a scoped BlendHold or PresetHold, so every blend() on the way returns at once;
//     when the hold ends they call blend() once.
//   * The preview is painted only by blend(). The paint event only copies the retained image. The
//     first paint after each showing of the window calls blend() once: when the window system
//     asks for that paint after the activation handling has run, blend() runs first and the
//     paint shows its result; when the window was painted before (some window systems paint a
//     window as they show it), blend() is queued after that paint.
//   * The activation handling (top box selected, focus in Rnum(0)) runs whenever the program
//     shows this window: at start, after a message box, on the way back from the mini and sample
//     windows. It does not run when the user merely switches back from another application.
//   * The focus handling of the text boxes (whole text selected) runs for focus moves only: a
//     menu, the menu bar or another window taking the keyboard for a while leaves the box's
//     caret and selection alone.
//   * While this window is hidden (Hide, Sample) no key or click reaches any of its controls.
//
// Where things are built and kept: the layout table (MainWindowLayout) builds the controls, menus
// and Tab order; WindowCentring centres windows; MessageBox shows the modal boxes; AccessibleNames
// names the controls for screen readers; SecondaryWindows loads and unloads the mini and sample
// windows; HiddenWindowGuard keeps input away from this window while it is hidden.
#pragma once

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

#include "AccessibleNames.h"
#include "MainWindowLayout.h"
#include "PreviewGeometry.h"
#include "PreviewPainter.h"
#include "PreviewRenderer.h"
#include "RandomColours.h"
#include "SecondaryWindows.h"

class QLineEdit;
class QRadioButton;

namespace tintwave {

struct MessageText;

// Glossary. The names users, the end-to-end driver and the suites meet (the controls' object
// names), and the accessor of each here. An accessor returns the member of the same name of m_ui
// (the MainWindowControls the layout table built) unless the third column says where it looks.
// Box b is 0 (top) or 1 (bottom), channel c 0 red, 1 green, 2 blue; the controls of a channel
// are m_ui.boxes[b].channels[c].
//
//   Rnum(b), Gnum(b), Bnum(b)          textBox(b, c)                         channel's .text
//   SRed(b), SGreen(b), SBlue(b)       scrollBar(b, c)                       channel's .bar
//   RedWindow(b), GreenWindow(b),      swatch(b, c)                          channel's .swatch
//     BlueWindow(b)
//   Label1 to Label6                   captionLabel(b, c), Label 3b + c + 1  channel's .caption
//   MixWindow(b)                       mixSwatch(b)                          m_ui.boxes[b].mix
//   PR1(k), k 0 to 47                  well(k), drawn and clicked through    m_ui.wells[k]
//                                      wellGrid(), the control PR1
//   Label7 (PRESET)                    presetLabel()
//   Shape1 (frame of the preview)      previewFrame()
//   Shape2 (frame of lblCopied)        codeFrame()
//   lblCopied                          copiedLabel()
//   cmdTop, cmdBot                     topButton(), bottomButton()
//   cmdReverse, cmdRandom              reverseButton(), randomButton()
//   cmdHide, cmdReg                    hideButton(), sampleButton()
//   fraBlend, fraEffect                orientationFrame(), effectFrame()
//   optVert, optHori                   verticalOption(), horizontalOption()  in orientationGroup
//   optLinear, optMirror               linearOption(), mirroredOption()      in effectGroup
//   mnuClip, mnuFileExit               copyAction(), exitAction()
//   mnu1 to mnu8                       favoriteAction(0 to 7)
//   mnuHelp1, mnuHelp2, mnuAbout       copyTheCodeAction(), generalInformationAction(),
//                                      aboutAction()
//   frmHide and its cmdMenu            miniWindow(): MiniWindow, its returnButton()
//   frmSmpl, its Label1 and mnuExit    sampleWindow(): SampleWindow, its resizeLabel() and
//                                      closeAction()
//
// The state and the operations of the same names:
//
//   Orientation, Effect                m_orientation, m_effect; orientation(), effect()
//   BlendHold, PresetHold              m_blendHold, m_presetHold; blendHold(), presetHold()
//   SelectedBox, LastScrollBox         m_selectedBox, m_lastScrollBox; selectedBox(), ...
//   PreviewLeft to RowHeight           m_preview; preview()
//   BoxRed to BandBlue, HalfColumns,   m_renderer (PreviewRenderer in src/blend)
//     HalfRows
//   the swap holder of Reverse         m_swapHolder
//   Blend, MeasurePreview              blend(), measurePreview()
//   SelectText                         selectWholeText()
//   CenterForm                         centreOnScreen() (WindowCentring.h)
class FrmBlend : public QMainWindow
{
    Q_OBJECT
public:
    explicit FrmBlend(QWidget *parent = nullptr);
    ~FrmBlend() override;

    // Brings the swatches, the six texts and the preview up to date from the scroll bars and
    // the settings. Returns at once while BlendHold or PresetHold is set.
    void blend();

    // Shows this window, makes it active and runs its activation handling.
    void showAndActivate();
    // Hides this window and shows it again, as after every message box.
    void hideAndShow();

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

    // Shows a modal message box (single OK, no icon) and waits for it. Replaceable for tests.
    using MessageBoxFunction = std::function<void(const QString &title, const QString &text)>;
    void setMessageBoxFunction(MessageBoxFunction function);
    void showMessage(const QString &title, const QString &text);

    // Clears the clipboard and puts the line on it as plain text; false when it did not take.
    // Replaceable for tests; null restores the system clipboard.
    using ClipboardWriter = std::function<bool(const QString &line)>;
    void setClipboardWriter(ClipboardWriter writer);

    // Randomize's generator; the default one is reseeded from the time of day on every click.
    void setRandomSource(std::unique_ptr<RandomSource> source);

    // The state, read only.
    short orientation() const { return m_orientation; } // 1 horizontal, -1 vertical
    short effect() const { return m_effect; } // 1 mirrored, -1 linear
    short blendHold() const { return m_blendHold; } // -1 set, 0 clear
    bool presetHold() const { return m_presetHold; }
    int selectedBox() const { return m_selectedBox; }
    int lastScrollBox() const { return m_lastScrollBox; }
    const PreviewGeometry &preview() const { return m_preview; }
    // The texts of the six channel boxes in the order top red, green, blue, bottom red, green,
    // blue.
    std::array<QString, 6> channelTexts() const;
    // The caption of lblCopied as set, carriage return included (the label shows it without).
    QString copiedCaption() const { return m_copiedCaption; }

    // The controls (see the glossary above).
    ChannelEdit *textBox(int box, int channel) const { return row(box, channel).text; }
    QScrollBar *scrollBar(int box, int channel) const { return row(box, channel).bar; }
    ShapeWidget *swatch(int box, int channel) const { return row(box, channel).swatch; }
    QLabel *captionLabel(int box, int channel) const { return row(box, channel).caption; }
    ShapeWidget *mixSwatch(int box) const { return m_ui.boxes[box].mix; }
    ColourWell *well(int k) const { return m_ui.wells[k]; }
    const std::array<ColourWell *, WellCount> &wells() const { return m_ui.wells; }
    WellGrid *wellGrid() const { return m_ui.wellGrid; }
    QLabel *presetLabel() const { return m_ui.presetLabel; }
    QLabel *copiedLabel() const { return m_ui.copiedLabel; }
    ShapeWidget *previewFrame() const { return m_ui.previewFrame; }
    ShapeWidget *codeFrame() const { return m_ui.codeFrame; }
    QPushButton *topButton() const { return m_ui.topButton; }
    QPushButton *bottomButton() const { return m_ui.bottomButton; }
    QPushButton *reverseButton() const { return m_ui.reverseButton; }
    QPushButton *randomButton() const { return m_ui.randomButton; }
    QPushButton *hideButton() const { return m_ui.hideButton; }
    QPushButton *sampleButton() const { return m_ui.sampleButton; }
    QGroupBox *orientationFrame() const { return m_ui.orientationFrame; }
    QGroupBox *effectFrame() const { return m_ui.effectFrame; }
    QRadioButton *verticalOption() const;
    QRadioButton *horizontalOption() const;
    QRadioButton *linearOption() const;
    QRadioButton *mirroredOption() const;
    QAction *copyAction() const { return m_ui.copyAction; }
    QAction *exitAction() const { return m_ui.exitAction; }
    QAction *favoriteAction(int index) const { return m_ui.favoriteActions[index]; }
    QAction *copyTheCodeAction() const { return m_ui.copyTheCodeAction; }
    QAction *generalInformationAction() const { return m_ui.generalInformationAction; }
    QAction *aboutAction() const { return m_ui.aboutAction; }

    RetainedSurface *surface() const { return m_ui.surface; }
    MiniWindow *miniWindow() const { return m_windows.miniWindow(); }
    SampleWindow *sampleWindow() const { return m_windows.sampleWindow(); }
    QRect previewPixelRect() const; // the preview rectangle (Shape1) in logical pixels

Q_SIGNALS:
    // blend() painted the preview (it did not return under a hold).
    void previewPainted();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class ChannelLink;

    const ChannelRow &row(int box, int channel) const { return m_ui.boxes[box].channels[channel]; }
    QRadioButton *option(QButtonGroup *group, short setting) const;

    void connectControls();
    void load();
    void activationHandling();
    // The blend of the first paint after a showing.
    void firstPaintBlend();
    // Fixes the preview geometry from the frame shape Shape1.
    void measurePreview();
    void paintPreview();
    // Selects colour box k: white border on its mixed swatch, black on the other, focus to
    // Rnum(k). Does not repaint and does not change LastScrollBox.
    void selectBox(int k);
    void selectWholeText(QLineEdit *edit);
    // Sets the box's text to the value's decimal digits, unless it shows them already.
    void writeText(QLineEdit *edit, int value);
    void showHelp(const MessageText &message);
    FormBlendArgs formBlendFromTexts(bool fromOptionButtons) const;

    void onTextChanged(int box, int channel);
    void onScrollChanged(int box, int channel);
    void onEnter(int box, int channel);
    void onOrientationClicked(short setting);
    void onEffectClicked(short setting);

    MainWindowControls m_ui;

    short m_orientation = 0;
    short m_effect = 0;
    short m_blendHold = 0;
    bool m_presetHold = false;
    int m_selectedBox = 0;
    int m_lastScrollBox = 0;
    short m_swapHolder = 0;
    // Since the last showing: the blend of its first paint is still to come; its activation
    // handling has run.
    bool m_blendAtFirstPaint = false;
    bool m_activated = false;
    PreviewGeometry m_preview; // set by measurePreview
    PreviewRenderer m_renderer;
    PreviewPainter m_previewPainter; // puts the renderer's bands and the frame on the surface
    QString m_copiedCaption;
    AccessibleNames m_accessibleNames;

    SecondaryWindows m_windows {this};
    MessageBoxFunction m_messageBox;
    ClipboardWriter m_clipboardWriter;
    std::unique_ptr<RandomSource> m_random;
};

} // namespace tintwave
