// A long seeded session of random user actions on the real main window: typing anything into
// the channel boxes, editing keys, pastes, scroll-bar clicks and drags, wells, Top and Bot, the
// option buttons, the favourites, Reverse, Randomize and Copy, the mini window and back, the
// sample window with resizes and Close, the Help and About boxes closed with Enter or Escape,
// and Alt with the access letters and with other keys. After every action the window is checked
// against a model of what that action must do, and against the invariants that hold always
// (texts follow their scroll bars, the preview shows the scroll bars' blend, the handlers do not
// nest deeply, the window stays shown and active). The model reads texts and paints blends by
// its own rules (RandomUse.h, BlendOracle.h), not with the program's code.
//
// TINTWAVE_SEED (decimal or 0x hex) and TINTWAVE_ACTIONS change the seed and the length of the
// session; TINTWAVE_SHRINK_SECONDS the time allowed for cutting a failing session down. A failure
// prints the seed and the shortest failing list of actions found, replayable on a fresh window.
#include <QAction>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <cmath>
#include <map>

#include "AppFixture.h"
#include "ChannelText.h"
#include "MiniWindow.h"
#include "RandomUse.h"
#include "SampleWindow.h"
#include "ShapeWidget.h"

using namespace tintwave;
using namespace tintwave::testing;
using namespace tintwave::testing::randomuse;

namespace {

// Turns a seed into a list of actions, runs the list on a fresh main window and compares the
// window with a model after each action. replay() creates a Session, starts it and calls perform()
// until a check fails. Inside, run() takes a Snapshot, sends the input, describes the due result
// in an Expectation and lets checkAfter() compare the two. The session carries the selected box
// and the last scrolled box from action to action, so a list has to run in order from the start.
// On a failure reportFailure() shortens the list, using replay() as the judge.
constexpr std::uint64_t DefaultSeed = 20240611;
// Used when TINTWAVE_ACTIONS is not set. Sessions of fewer than 5000 actions skip the coverage
// checks at the end of randomSession.
constexpr int DefaultActions = 20000;
constexpr int DefaultShrinkSeconds = 60;
// The pixel comparison of the whole preview runs after every command and every drag, and at
// least this often otherwise.
constexpr int PreviewEvery = 16;
// Logical pixels around the preview that those comparisons take in: where a band that reaches
// beyond the frame would stay behind.
constexpr int PreviewMargin = 4;
// One action changes each of the twelve channel controls at most once, and the text box
// being edited at most twice more (its correction, then the rewrite by Blend).
constexpr int ChangeBound = 12 + 2;

// Hands Randomize the numbers of the action being run, and counts what was asked of it.
class SessionRandom : public RandomSource
{
public:
    // The seed passed in is ignored: the numbers come from the action, so a replay draws the same
    // ones.
    void reseed(double) override { ++reseeds; }
    double next() override
    {
        // A seventh draw gets 0.5 instead of reading past the array. It is still counted, so the
        // Randomize check can report how many were taken.
        const double r = taken < 6 ? draws[std::size_t(taken)] : 0.5;
        ++taken;
        return r;
    }
    // Filled from the action just before Randomize is pressed.
    std::array<double, 6> draws {};
    // This counter and the next are set back to zero at the start of each action.
    int taken = 0;
    int reseeds = 0;
};

// What the user would call a number: blanks, an optional sign, digits with at most one point,
// blanks. Written out independently of the program's reader, to cross-check it.
const QRegularExpression &numberRule()
{
    // Compiled once and shared by later calls. The anchors \A and \z demand that the whole text
    // fits, and [0-9] admits ASCII digits and no others. The two alternatives need a digit before
    // or after the point, so 7. and .5 pass while a lone point does not.
    static const QRegularExpression rule(
        QStringLiteral(R"(\A[ \t]*[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)[ \t]*\z)"));
    return rule;
}

// The rounding rule written out: the nearest whole number, an exact half to the even one. For the
// products r * 255 of Randomize, in floating point as the program forms them; the steps below are
// exact for such numbers.
int nearestEven(double x)
{
    // For 127.5 the whole part is 127 and the rest exactly 0.5; 127 is odd, so the result is 128.
    // For 2.5 the whole part is even and stays 2.
    const double whole = std::floor(x);
    const double rest = x - whole;
    if (rest < 0.5)
        return int(whole);
    if (rest > 0.5)
        return int(whole) + 1;
    // Reached when the rest is exactly one half: an even whole part stays, an odd one goes up by
    // one.
    return std::fmod(whole, 2.0) == 0 ? int(whole) : int(whole) + 1;
}

QStyleOptionSlider sliderOption(const QScrollBar *bar)
{
    // QScrollBar fills such an option in a protected function, so it is rebuilt here from the
    // public getters. The style needs it to tell where the arrows, the track and the thumb lie.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_None;
    opt.activeSubControls = QStyle::SC_None;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    // The position of the thumb and the value can differ while the thumb is held, because the bars
    // do not track; so both are passed on.
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    // initFrom() works from the general widget state and knows nothing of the orientation, which
    // styles read from this flag.
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return opt;
}

QString nameOf(const QWidget *w)
{
    // Accepts null, so a missing focus or active window can go straight into a message.
    return w ? w->objectName() : QStringLiteral("(none)");
}

// The window's state at one moment. One is taken before the action and one after it; paints and
// changes are running totals, so only their differences mean something.
struct Snapshot
{
    // Here and in the other arrays of six, the index is box * 3 + channel: 0 to 2 are the top
    // box's red, green and blue, 3 to 5 the bottom box's.
    std::array<int, 6> values {};
    std::array<QString, 6> texts;
    short orientation = 0;
    short effect = 0;
    int selected = 0;
    int last = 0;
    int paints = 0;
    int changes = 0; // change signals since start
    QWidget *focus = nullptr;
};

// What one action must leave behind.
struct Expectation
{
    std::array<int, 6> values {};
    std::vector<int> changes; // scroll bars (box * 3 + channel) that change, in order
    // The lowest and highest number of repaints accepted, both included. They differ where showing
    // the window again may or may not paint it.
    int paintLo = 0;
    int paintHi = 0;
    std::array<QString, 6> textsIfNoPaint; // the texts when nothing was repainted
    short orientation = 0;
    short effect = 0;
    // When false, neither the final focus nor the way it went is compared, and focusMust alone can
    // still demand an end point.
    bool focusKnown = true;
    QWidget *focus = nullptr;
    std::vector<QWidget *> trail; // where the focus goes on the way, in order

    // Keeps the final focus and the trail in step: the last call decides where the focus ends, and
    // the earlier ones remain as stops on the way.
    void moveFocus(QWidget *to)
    {
        focus = to;
        trail.push_back(to);
    }
    // The number of message boxes due. They are counted through the recording function, so boxes
    // shown by throughRealBox are not among them.
    int messages = 0;
    QLineEdit *wholeSelected = nullptr; // its whole text must be selected
    QLineEdit *noSelection = nullptr; // it must have no selection
    QWidget *focusMust = nullptr; // the focus must end here, however it went
    bool activation = false; // the window was hidden and shown again
};

// Totals for the log and for the coverage checks of randomSession. The checks pass or fail without
// them, so replays that only shrink a list go without.
struct Stats
{
    // Counted under the kind as listed: a command run through its access letter counts as alt.
    std::map<QString, int> kinds;
    std::map<QString, qint64> kindUs; // time spent per kind of action
    int edits = 0;
    int invalidEntries = 0;
    qint64 invalidUs = 0; // time of the actions that ended in the invalid-entry message
    int emptied = 0;
    // Numbers typed below 0 or above 255.
    int clamped = 0;
    int standingTexts = 0; // actions after which some text stood as typed
    int barChanges = 0;
    int paints = 0;
    int previewChecks = 0;
    qint64 previewMs = 0;
    int copies = 0;
    int redirectedClicks = 0;
    int refusedKeys = 0; // keyboard actions that changed no text
    int maxChanges = 0; // change signals of one action
};

// Gives the names used as keys in the statistics. The switch has no default, so compilers that
// warn about unhandled enumerators will point here when a Kind is added.
QString kindName(Kind k)
{
    switch (k) {
    case Kind::Type:
        return QStringLiteral("type");
    case Kind::Key:
        return QStringLiteral("key");
    case Kind::Paste:
        return QStringLiteral("paste");
    case Kind::Tab:
        return QStringLiteral("tab");
    case Kind::BackTab:
        return QStringLiteral("backtab");
    case Kind::ClickBox:
        return QStringLiteral("click box");
    case Kind::ScrollArrow:
        return QStringLiteral("arrow");
    case Kind::ScrollTrack:
        return QStringLiteral("track");
    case Kind::Drag:
        return QStringLiteral("drag");
    case Kind::MouseDrag:
        return QStringLiteral("mouse drag");
    case Kind::Well:
        return QStringLiteral("well");
    case Kind::Top:
        return QStringLiteral("top");
    case Kind::Bot:
        return QStringLiteral("bot");
    case Kind::Option:
        return QStringLiteral("option");
    case Kind::Favorite:
        return QStringLiteral("favourite");
    case Kind::Reverse:
        return QStringLiteral("reverse");
    case Kind::Randomize:
        return QStringLiteral("randomize");
    case Kind::Copy:
        return QStringLiteral("copy");
    case Kind::Hide:
        return QStringLiteral("hide");
    case Kind::Sample:
        return QStringLiteral("sample");
    case Kind::Message:
        return QStringLiteral("message");
    case Kind::Alt:
        return QStringLiteral("alt");
    }
    return QStringLiteral("?");
}

using ExtraCheck = std::function<QString(const FrmBlend &)>;

// One session: a fresh, started main window, the model of its selection, and the checks.
class Session
{
public:
    // Neither argument is needed: an empty extra check is skipped, and without stats nothing is
    // counted. Constructing does not start the window; start() must succeed before perform(),
    // since it also sets m_random.
    explicit Session(ExtraCheck extra = {}, Stats *stats = nullptr)
        : m_extra(std::move(extra)), m_stats(stats)
    { }

    // Empty when the window came up as it should.
    QString start()
    {
        // A text left by an earlier session would make this one start from a different state, and
        // replays have to start alike.
        QGuiApplication::clipboard()->clear();
        auto random = std::make_unique<SessionRandom>();
        // The window takes ownership in the next statement, so the plain pointer must be fetched
        // first. It is used later to hand over draws and to read the counters.
        m_random = random.get();
        f.window->setRandomSource(std::move(random));
        if (!f.start())
            return QStringLiteral("the main window did not come up painted and active");
        FrmBlend &w = *f.window;
        for (int i = 0; i < 6; ++i) {
            // textEdited is raised by the user's editing and not by setText, so the program's own
            // rewriting of a box is not recorded as an edit.
            QObject::connect(w.controls().textBox(i / 3, i % 3), &QLineEdit::textEdited, &m_context,
                             [this, i](const QString &text) {
                                 m_edits.push_back({i, text});
                             });
            // Records which bar changed and in which order; the new value is read from the bar
            // later.
            QObject::connect(w.controls().scrollBar(i / 3, i % 3), &QScrollBar::valueChanged,
                             &m_context, [this, i] { m_barChanges.push_back(i); });
        }
        // Connected after f.start(), like the others, so the focus moves of the start-up do not
        // enter a trail. A change to no widget, as when the window is hidden, is left out.
        QObject::connect(qApp, &QApplication::focusChanged, &m_context,
                         [this](QWidget *, QWidget *now) {
                             if (now)
                                 m_trail.push_back(now);
                         });
        // Matches the start-up state, in which the top box is selected and counts as the last one
        // scrolled.
        m_selected = 0;
        m_last = 0;
        return QString();
    }

    // Runs one action and checks what it did. Sets check and message on failure.
    bool perform(const Action &a, QString *check, QString *message)
    {
        // fail() keeps the first failure it is given, so the one from an earlier action must be
        // cleared before a new action runs.
        m_check.clear();
        m_message.clear();
        run(a);
        if (!m_check.isEmpty()) {
            *check = m_check;
            *message = m_message;
            return false;
        }
        return true;
    }

    // Declared before m_context and therefore destroyed after it: the recording connections are
    // gone by the time the window is torn down.
    AppFixture f;

private:
    FrmBlend &w() { return *f.window; }

    bool fail(const QString &check, const QString &message)
    {
        // The first failure wins. Later checks of the same action often fail as a consequence, and
        // shrinking goes by the name of the check, so that name must be the one of the first
        // symptom.
        if (m_check.isEmpty()) {
            m_check = check;
            m_message = message;
        }
        // Returns a value so that callers can write return void(fail(...)) and leave a void
        // function in a single statement.
        return false;
    }

    Snapshot snapshot()
    {
        // Works from the window's getters and the fixture's counters, so taking a snapshot does
        // not disturb what is being measured.
        Snapshot s;
        for (int i = 0; i < 6; ++i) {
            s.values[std::size_t(i)] = w().controls().scrollBar(i / 3, i % 3)->value();
            s.texts[std::size_t(i)] = w().controls().textBox(i / 3, i % 3)->text();
        }
        s.orientation = w().orientation();
        s.effect = w().effect();
        s.selected = w().selectedBox();
        s.last = w().lastScrollBox();
        s.paints = f.paintCount();
        s.changes = f.changeSignalsSinceStart();
        s.focus = QApplication::focusWidget();
        return s;
    }

    int focusedBoxIndex() const
    {
        // Gives -1 when the focus is on a button, on another widget or nowhere.
        QWidget *focus = QApplication::focusWidget();
        for (int i = 0; i < 6; ++i)
            if (focus == f.window->controls().textBox(i / 3, i % 3))
                return i;
        return -1;
    }

    // Both helpers turn the flat index into box and channel: 4 is box 1, channel 1, the bottom
    // green.
    QLineEdit *box(int i) { return w().controls().textBox(i / 3, i % 3); }
    QScrollBar *bar(int i) { return w().controls().scrollBar(i / 3, i % 3); }

    static void settle()
    {
        // The second pass picks up events that were posted while the first one ran.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void clickBox(int i, double where)
    {
        QLineEdit *edit = box(i);
        // The fraction is turned into a pixel and kept off the outermost columns: in a box 27
        // pixels wide, 0.5 gives 13, and 1.0 gives 27, which is cut to 25.
        const QPoint at(std::clamp(int(edit->width() * where), 1, edit->width() - 2),
                        edit->height() / 2);
        QTest::mouseClick(edit, Qt::LeftButton, {}, at);
        settle();
    }

    // Presses a button: a click, or its access letter with Alt when the action came that way.
    void press(QAbstractButton *button)
    {
        // m_viaAlt is set by run() when the listed action was an Alt key that stands for a
        // command, so the same case code serves both ways of pressing.
        if (!m_viaAlt) {
            QTest::mouseClick(button, Qt::LeftButton);
            settle();
            return;
        }
        // A key needs a widget to receive it; the main window stands in when nothing has the
        // focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &w();
        QTest::keyClick(target, Qt::Key(m_altKey), Qt::AltModifier);
        // An access letter presses the button and lets it go a moment later.
        if (!QTest::qWaitFor([button] { return !button->isDown(); }, 2000))
            fail(QStringLiteral("access letter"),
                 QStringLiteral("%1 still down after Alt+%2")
                     .arg(button->objectName())
                     .arg(QChar(char16_t(m_altKey))));
        settle();
    }

    // The main window was hidden and shown again: its activation handling selects the top box
    // and puts the focus into Rnum(0), whole text selected; showing it may repaint once.
    void expectActivation(Expectation &e)
    {
        // m_last is left alone. If it is 1, a bottom scroll bar that changes next does not select
        // the bottom box again, because applyChanges compares with m_last and not with m_selected.
        m_selected = 0;
        e.activation = true;
        e.paintLo = 0;
        e.paintHi = 1;
        // The focus may take several steps while windows close and reopen, so only its end point
        // is demanded, through focusMust.
        e.focusKnown = false;
        e.focusMust = w().controls().textBox(0, 0);
        e.wholeSelected = w().controls().textBox(0, 0);
    }

    // The channels as the texts stand (the secondary windows paint from the texts).
    static oracle::Channels channelsOf(const std::array<QString, 6> &texts)
    {
        oracle::Channels c;
        // Takes the value as typed, before it is rounded to a channel: 7.4 enters the blend as 7.4
        // and not as 7.
        for (std::size_t i = 0; i < 6; ++i)
            c[i] = readTyped(texts[i]).value();
        return c;
    }

    // What was read from the message box before it was closed; found stays false if none appeared
    // in time.
    struct SeenBox
    {
        bool found = false;
        QString title;
        QString text;
        int buttons = 0;
    };

    // Runs `trigger` with the program's real message box, closed with `key` as soon as it is
    // there; gives up after 5 s, closing whatever dialog is open.
    SeenBox throughRealBox(int key, const std::function<void()> &trigger)
    {
        SeenBox seen;
        // Takes out the recording function so that the window opens its real box, and the recorder
        // is put back at the end.
        w().setMessageBoxFunction(nullptr);
        QElapsedTimer waited;
        waited.start();
        // trigger() does not return while the box is open, because the box runs an event loop of
        // its own. A timer still fires inside that loop, so it can inspect the box and close it.
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                // The contents must be copied before the key is sent, since the key closes the
                // box.
                seen = {true, box->windowTitle(), box->text(), int(box->buttons().size())};
                QTest::keyClick(box, Qt::Key(key));
                closer.stop();
            } else if (waited.elapsed() > 5000) {
                // Closes whatever dialog is blocking, so that trigger() returns and the missing
                // box is reported instead of the session hanging.
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
                        dialog->reject();
                closer.stop();
            }
        });
        // Has to run before the trigger, which may block until the timer closes the box.
        closer.start();
        trigger();
        closer.stop();
        settle();
        // Without the recorder, the next invalid entry would open a real box with nothing to close
        // it.
        w().setMessageBoxFunction([this](const QString &title, const QString &text) {
            f.messages.push_back({title, text});
        });
        return seen;
    }

    // The scroll bars that change apply the selection rule one after the other: a bar of a
    // box other than the last one that switched the selection selects its box.
    void applyChanges(Expectation &e)
    {
        // Reverse changing bars 0 and then 3, with box 0 last: bar 0 sends the focus to box(0) and
        // selects nothing new, bar 3 selects the bottom box, and the focus ends in box(3).
        for (int i : e.changes) {
            const int b = i / 3;
            if (b != m_last) {
                m_selected = b;
                m_last = b;
                // For bar 4 this gives two stops when the selection switches, box(3) here and
                // box(4) below, and one stop when it does not.
                e.moveFocus(box(b * 3)); // the box selected: focus to its red text box
            }
            e.moveFocus(box(i));
        }
    }

    // What a user edit of box i into `text` must lead to.
    void expectEdit(int i, const QString &text, const Snapshot &before, Expectation &e)
    {
        // The text is the one the box held right after the keystroke, before the program corrected
        // it.
        const TypedText n = readTyped(text);
        // The model's reader and its pattern must agree with each other.
        const bool rule = numberRule().match(text).hasMatch();
        // A disagreement is a fault of the model itself. The function goes on afterwards, but
        // fail() keeps this message as the one reported.
        if ((n.kind == TypedText::Number) != rule)
            fail(QStringLiteral("number rule"),
                 QStringLiteral("the model reads %1 as kind %2, its pattern says %3")
                     .arg(literal(text))
                     .arg(int(n.kind))
                     .arg(rule ? "number" : "not a number"));
        const int old = before.values[std::size_t(i)];
        int value = 0;
        // The outcome for an empty text, an invalid one and a negative number; the other cases
        // replace it.
        QString result = QStringLiteral("0");
        switch (n.kind) {
        case TypedText::Empty:
            // The box then shows 0 with the whole text selected, so the next digit typed replaces
            // the zero.
            e.wholeSelected = box(i);
            if (m_stats)
                ++m_stats->emptied;
            break;
        case TypedText::NotANumber:
            // An entry that is no number brings one message and sets the channel to 0. The window
            // is hidden and shown again afterwards, which the caller adds to the expectation.
            e.messages = 1;
            e.activation = true;
            if (m_stats)
                ++m_stats->invalidEntries;
            break;
        case TypedText::Number:
            value = n.channel();
            // The channel comes out as 0 already, and the text expected is the 0 set at the top.
            if (n.value() < oracle::Rational(0)) {
                if (m_stats)
                    ++m_stats->clamped;
            } else if (n.value() > oracle::Rational(255)) {
                result = QStringLiteral("255");
                if (m_stats)
                    ++m_stats->clamped;
            } else {
                // With the bar at 7, typing 7.4 gives channel 7 again, so nothing repaints and 7.4
                // stays. With the bar at 8 the channel changes, the repaint rewrites the box, and
                // it shows 7.
                result = value != old ? QString::number(value) : text;
            }
            break;
        }
        e.values[std::size_t(i)] = value;
        e.textsIfNoPaint[std::size_t(i)] = result;
        // A scroll bar set to the value it has raises no signal, so an entry that leaves the
        // channel as it was is not an expected change.
        if (value != old)
            e.changes.push_back(i);
    }

    void sendKeyboard(QWidget *target, const Action &a)
    {
        switch (a.kind) {
        case Kind::Type: {
            const QString &t = a.text;
            // Zero for a text that is not exactly one UTF-16 unit long; such texts take the second
            // way below.
            const char16_t u = t.size() == 1 ? t[0].unicode() : 0;
            // Printable ASCII goes through the normal key click. Other texts have no key of their
            // own, so the event carries the text with an unknown key.
            if (u >= 0x20 && u < 0x7f)
                QTest::keyClick(target, char(u));
            else
                QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, t, Qt::NoModifier);
            break;
        }
        case Kind::Key:
            QTest::keyClick(target, Qt::Key(a.number), Qt::KeyboardModifiers(a.modifiers));
            break;
        case Kind::Paste:
            // Goes through the real clipboard and Ctrl+V, so the box's own length limit and
            // filtering apply to the pasted text.
            QGuiApplication::clipboard()->setText(a.text);
            QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
            break;
        default:
            break;
        }
    }

    void run(const Action &given)
    {
        FrmBlend &w = this->w();
        if (m_stats)
            ++m_stats->kinds[kindName(given.kind)];
        // An access letter runs its command as a click would, pressed through the keyboard.
        Action a = given;
        m_viaAlt = false;
        if (given.kind == Kind::Alt) {
            // Replaces the action by the command that the letter stands for. With number 0 and no
            // sizes, Hide is left by its button, Sample is closed by its action without a resize,
            // and a message is closed with Return.
            if (const AccessLetter *letter = accessLetter(given.number)) {
                a.kind = letter->kind;
                a.target = letter->target;
                a.number = 0;
                a.sizes.clear();
                m_viaAlt = true;
                m_altKey = given.number;
            }
        }
        // The signal handlers append to these lists, so they are emptied here to hold the events
        // of one action.
        m_edits.clear();
        m_barChanges.clear();
        m_trail.clear();
        m_trailAtKey = 0;
        // The start of the focus path that checkAfter() compares.
        m_focusAtStart = QApplication::focusWidget();
        m_random->taken = 0;
        m_random->reseeds = 0;
        const std::size_t messagesBefore = f.messages.size();

        // Must be taken before any input is sent, because the expectation and the differences in
        // checkAfter() are built on it.
        Snapshot before = snapshot();
        Expectation e;
        e.values = before.values;
        e.textsIfNoPaint = before.texts;
        e.orientation = before.orientation;
        e.effect = before.effect;
        e.focus = before.focus;

        // Takes the bars in the order in which the command sets them and drops those that keep
        // their value. e.values has to hold the new values before this is called.
        auto expectCommandChanges = [&](const std::vector<int> &order) {
            for (int i : order)
                if (e.values[std::size_t(i)] != before.values[std::size_t(i)])
                    e.changes.push_back(i);
        };

        switch (a.kind) {
        case Kind::Type:
        case Kind::Key:
        case Kind::Paste: {
            int i = focusedBoxIndex();
            // Typing needs a box with the focus. The action's target is used only in this case;
            // otherwise the key goes to the box that has the focus, whatever the target says.
            if (i < 0) {
                // No channel box has the focus: the user clicks one first.
                if (m_stats)
                    ++m_stats->redirectedClicks;
                i = a.target;
                clickBox(i, 0.5);
                e.trail.push_back(box(i));
                if (QApplication::focusWidget() != box(i))
                    return void(fail(QStringLiteral("focus"),
                                     QStringLiteral("a click on %1 left the focus in %2")
                                         .arg(BoxNames[i], nameOf(QApplication::focusWidget()))));
                // A click into a box that did not have the focus must select its whole text, or
                // the key that follows would be added to the old text.
                if (box(i)->selectedText() != box(i)->text())
                    return void(fail(QStringLiteral("selection"),
                                     QStringLiteral("a click into %1 selected %2 of %3")
                                         .arg(BoxNames[i], literal(box(i)->selectedText()),
                                              literal(box(i)->text()))));
                // Taken again so that the effects of the click are not charged to the keystroke.
                before = snapshot();
                e.focus = before.focus;
            }
            m_trailAtKey = m_trail.size(); // the user types after the click
            sendKeyboard(box(i), a);
            settle();
            // One key makes at most one user edit; more would mean that the program's own
            // rewriting triggers the edit signal.
            if (m_edits.size() > 1)
                return void(
                    fail(QStringLiteral("edits"),
                         QStringLiteral("one keystroke made %1 user edits").arg(m_edits.size())));
            // The key changed no text: it moved the caret, was refused, or was Enter.
            if (m_edits.empty()) {
                if (m_stats)
                    ++m_stats->refusedKeys;
                const bool enter = a.kind == Kind::Key
                    && (a.number == Qt::Key_Return || a.number == Qt::Key_Enter);
                if (enter) {
                    // Enter goes to the next box and from the last one, 5, back to box 0.
                    e.moveFocus(box((i + 1) % 6));
                    e.wholeSelected = box((i + 1) % 6);
                }
            } else {
                if (m_stats)
                    ++m_stats->edits;
                if (m_edits[0].first != i)
                    return void(fail(QStringLiteral("edits"),
                                     QStringLiteral("typing into %1 edited %2")
                                         .arg(BoxNames[i], BoxNames[m_edits[0].first])));
                expectEdit(i, m_edits[0].second, before, e);
                // An edit concerns one channel, so this is 1 when its value changes and 0 when it
                // does not.
                e.paintLo = e.paintHi = int(e.changes.size());
                applyChanges(e);
                // Comes after applyChanges because the channel is set to 0 before the window is
                // shown again; the later move decides the final selection and focus.
                if (e.activation) {
                    // The message, then the window hidden and shown: top box, focus in Rnum(0);
                    // showing it may ask for one more repaint.
                    m_selected = 0;
                    e.moveFocus(w.controls().textBox(0, 0));
                    e.paintHi += 1;
                }
            }
            break;
        }
        case Kind::Tab:
        case Kind::BackTab: {
            // The tab order of the window: the six boxes, Top, Bot, one stop per option group at
            // its selected button, then the four command buttons, and round again. A button
            // that holds the focus without being a stop (an option unselected by a favourite)
            // keeps its place in the order.
            const QList<QWidget *> order {box(0),
                                          box(1),
                                          box(2),
                                          box(3),
                                          box(4),
                                          box(5),
                                          w.controls().topButton,
                                          w.controls().bottomButton,
                                          w.controls().verticalOption(),
                                          w.controls().horizontalOption(),
                                          w.controls().linearOption(),
                                          w.controls().mirroredOption(),
                                          w.controls().reverseButton,
                                          w.controls().randomButton,
                                          w.controls().hideButton,
                                          w.controls().sampleButton};
            // A radio button is a stop only while checked; the other widgets in the list are stops
            // at all times.
            auto isStop = [&](QWidget *x) {
                auto *option = qobject_cast<QRadioButton *>(x);
                return !option || option->isChecked();
            };
            QWidget *from = QApplication::focusWidget();
            // Gives -1 when the focus is on something outside the list, and then no end point is
            // predicted.
            const int at = int(order.indexOf(from));
            const bool forward = a.kind == Kind::Tab;
            QWidget *target = from ? from : &w;
            if (forward)
                QTest::keyClick(target, Qt::Key_Tab);
            else
                QTest::keyClick(target, Qt::Key_Backtab, Qt::ShiftModifier);
            settle();
            if (at < 0) {
                e.focusKnown = false;
            } else {
                int k = at;
                // Going back adds 15 modulo 16, which is one step down without a negative number:
                // from 0 it leads to 15, the sample button. The push buttons are always stops, so
                // the loop ends.
                do
                    k = int((k + (forward ? 1 : order.size() - 1)) % order.size());
                while (!isStop(order[k]));
                e.moveFocus(order[k]);
            }
            // Read from the window and not from the model: whichever box has gained the focus must
            // be selected. Whether it is the right box is checked through e.focus.
            const int now = focusedBoxIndex();
            if (now >= 0)
                e.wholeSelected = box(now);
            break;
        }
        case Kind::ClickBox: {
            // The first click into a box selects its text; a click into the box that already has
            // the focus places the caret and drops the selection.
            const bool had = before.focus == box(a.target);
            clickBox(a.target, a.where);
            e.moveFocus(box(a.target));
            if (had)
                e.noSelection = box(a.target);
            else
                e.wholeSelected = box(a.target);
            break;
        }
        case Kind::ScrollArrow:
        case Kind::ScrollTrack: {
            QScrollBar *b = bar(a.target);
            // For an arrow, number picks the end: 0 is two pixels from the left edge, any other
            // value is near the right edge. For the track, where is a fraction of the bar's width.
            const QPoint at = a.kind == Kind::ScrollArrow
                ? QPoint(a.number ? b->width() - 3 : 2, b->height() / 2)
                : QPoint(std::clamp(int(b->width() * a.where), 0, b->width() - 1), b->height() / 2);
            const QStyleOptionSlider opt = sliderOption(b);
            // Asks the style what lies at that point, because the sizes of arrows and thumb depend
            // on the style and on the current value. A click aimed at the track may well land on
            // an arrow or on the thumb.
            const QStyle::SubControl part
                = b->style()->hitTestComplexControl(QStyle::CC_ScrollBar, &opt, at, b);
            // Stays 0 when the point is on the thumb, where a click without movement changes
            // nothing.
            int step = 0;
            switch (part) {
            case QStyle::SC_ScrollBarSubLine:
                step = -10;
                break;
            case QStyle::SC_ScrollBarAddLine:
                step = 10;
                break;
            case QStyle::SC_ScrollBarSubPage:
                step = -25;
                break;
            case QStyle::SC_ScrollBarAddPage:
                step = 25;
                break;
            default:
                break;
            }
            QTest::mouseClick(b, Qt::LeftButton, {}, at);
            settle();
            // The bar stops at its ends: 250 with a page step gives 255, 5 with a left arrow gives
            // 0. A bar already at its end does not change and causes no repaint.
            e.values[std::size_t(a.target)]
                = std::clamp(before.values[std::size_t(a.target)] + step, 0, 255);
            expectCommandChanges({a.target});
            e.paintLo = e.paintHi = int(e.changes.size());
            applyChanges(e);
            break;
        }
        case Kind::Drag:
        case Kind::MouseDrag: {
            QScrollBar *b = bar(a.target);
            int direction = 0;
            if (a.kind == Kind::Drag) {
                // Moves the thumb through the widget's interface, which reaches any position; the
                // mouse drag below goes through real pixels.
                b->setSliderDown(true);
                b->setSliderPosition(a.number);
            } else {
                const QStyleOptionSlider opt = sliderOption(b);
                const QRect thumb = b->style()->subControlRect(QStyle::CC_ScrollBar, &opt,
                                                               QStyle::SC_ScrollBarSlider, b);
                const QRect groove = b->style()->subControlRect(QStyle::CC_ScrollBar, &opt,
                                                                QStyle::SC_ScrollBarGroove, b);
                // The distance the thumb can travel, from which the tolerance after the release is
                // worked out.
                m_thumbSpan = groove.width() - thumb.width();
                const QPoint from = thumb.center();
                const QPoint to(int(b->width() * a.where), b->height() / 2);
                // Only the direction is predicted for a mouse drag, since the exact value depends
                // on the style's pixel arithmetic.
                direction = to.x() > from.x() ? 1 : to.x() < from.x() ? -1 : 0;
                QTest::mousePress(b, Qt::LeftButton, {}, from);
                // Moves in two steps, so the bar sees the thumb on its way and not just a jump to
                // the end.
                QTest::mouseMove(b, QPoint((from.x() + to.x()) / 2, to.y()));
                QTest::mouseMove(b, to);
                m_pendingRelease = to;
            }
            settle();
            // Moving the thumb changes nothing until it is released.
            if (!m_barChanges.empty() || b->value() != before.values[std::size_t(a.target)]
                || f.paintCount() != before.paints)
                fail(QStringLiteral("drag"),
                     QStringLiteral("%1 changed (value %2, %3 changes, %4 paints) before release")
                         .arg(BarNames[a.target])
                         .arg(b->value())
                         .arg(m_barChanges.size())
                         .arg(f.paintCount() - before.paints));
            // Letting go is what makes the bar take over the thumb's position as its value.
            if (a.kind == Kind::Drag)
                b->setSliderDown(false);
            else
                QTest::mouseRelease(b, Qt::LeftButton, {}, m_pendingRelease);
            settle();
            if (a.kind == Kind::Drag) {
                // Positions outside the range are cut to 0 or 255.
                e.values[std::size_t(a.target)] = std::clamp(a.number, 0, 255);
            } else {
                // The thumb lands on whole pixels: a value that the pixel grid cannot show
                // snaps to a neighbour as soon as the thumb moves, by up to one pixel's worth.
                const int now = b->value();
                const int old = before.values[std::size_t(a.target)];
                // With 50 pixels of travel, one pixel stands for about 5 values, so 1 + 5 = 6 is
                // allowed. max() guards against a division by zero when the thumb fills the
                // groove.
                const int slack = 1 + 255 / std::max(1, m_thumbSpan);
                if ((direction > 0 && now < old - slack) || (direction < 0 && now > old + slack)
                    || (direction == 0 && std::abs(now - old) > slack))
                    fail(QStringLiteral("drag"),
                         QStringLiteral("dragging %1 %2 moved it from %3 to %4")
                             .arg(BarNames[a.target],
                                  direction > 0       ? "right"
                                      : direction < 0 ? "left"
                                                      : "nowhere")
                             .arg(old)
                             .arg(now));
                // After the release the thumb must stand where the value says; a difference would
                // mean that the bar still counts itself as being dragged.
                if (b->sliderPosition() != now)
                    fail(QStringLiteral("drag"),
                         QStringLiteral("after release %1 holds %2 with its thumb at %3")
                             .arg(BarNames[a.target])
                             .arg(now)
                             .arg(b->sliderPosition()));
                // Takes over the value that was found, as it cannot be predicted to the unit. The
                // repaint count, the change signal, the texts and the preview are still checked
                // against it.
                e.values[std::size_t(a.target)] = now;
            }
            expectCommandChanges({a.target});
            e.paintLo = e.paintHi = int(e.changes.size());
            applyChanges(e);
            break;
        }
        case Kind::Well: {
            // A well changes the selected box, so a selection that already differs from the model
            // is reported here before it makes the values look wrong.
            if (w.selectedBox() != m_selected)
                return void(fail(QStringLiteral("selection"), QStringLiteral("before the well")));
            // Fixed before the click, since applyChanges may update m_selected.
            const int b = m_selected;
            clickWell(w, int(a.target));
            settle();
            // Uses the channels the well applies, which the table keeps apart from the colour it
            // shows.
            for (int c = 0; c < 3; ++c)
                e.values[std::size_t(b * 3 + c)]
                    = ExpectedWells[std::size_t(a.target)].applied[std::size_t(c)];
            expectCommandChanges({b * 3, b * 3 + 1, b * 3 + 2});
            // One repaint for the whole command, however many bars change, and one even if none
            // does. Single edits differ: they paint once per changed bar.
            e.paintLo = e.paintHi = 1;
            applyChanges(e);
            break;
        }
        case Kind::Top:
        case Kind::Bot: {
            const int k = a.kind == Kind::Top ? 0 : 1;
            press(k == 0 ? w.controls().topButton : w.controls().bottomButton);
            // Selects the box but leaves m_last as it was; only a changing scroll bar moves that.
            m_selected = k;
            // Two stops: the click puts the focus on the button, then the command sends it to the
            // box's red channel. The cast gives both sides of the conditional a common type.
            e.moveFocus(k == 0 ? static_cast<QWidget *>(w.controls().topButton)
                               : w.controls().bottomButton);
            e.moveFocus(box(k * 3));
            e.wholeSelected = box(k * 3);
            break;
        }
        case Kind::Option: {
            // The order matches the numbers in the actions and the tests on a.target below: 0 and
            // 1 are the orientation, 2 and 3 the effect.
            QRadioButton *const options[4]
                = {w.controls().verticalOption(), w.controls().horizontalOption(),
                   w.controls().linearOption(), w.controls().mirroredOption()};
            QRadioButton *option = options[a.target];
            press(option);
            const short setting = (a.target == 0 || a.target == 2) ? -1 : 1;
            // A reference, so the old setting can be compared first and then replaced; the paint
            // range must be worked out before the assignment.
            short &slot = a.target < 2 ? e.orientation : e.effect;
            e.paintLo = e.paintHi = slot != setting ? 1 : 0;
            slot = setting;
            e.moveFocus(option);
            break;
        }
        case Kind::Favorite: {
            const ExpectedFavorite &fav = ExpectedFavorites[std::size_t(a.target)];
            // Triggers the action without opening the menu, so the focus moves only as far as the
            // changing scroll bars move it.
            w.controls().favoriteActions[std::size_t(a.target)]->trigger();
            settle();
            // A favourite sets all six channels and both settings, and it is painted once after
            // them.
            e.values = fav.channels;
            expectCommandChanges({0, 1, 2, 3, 4, 5});
            e.orientation = fav.orientation;
            e.effect = fav.effect;
            e.paintLo = e.paintHi = 1;
            applyChanges(e);
            break;
        }
        case Kind::Reverse: {
            press(w.controls().reverseButton);
            for (int c = 0; c < 3; ++c)
                std::swap(e.values[std::size_t(c)], e.values[std::size_t(3 + c)]);
            // Reverse goes through the channels in pairs, top before bottom: red 0 and 3, green 1
            // and 4, blue 2 and 5. The order shows in the change signals and in the focus path.
            expectCommandChanges({0, 3, 1, 4, 2, 5});
            e.paintLo = e.paintHi = 1;
            // The click gives the button the focus first; the bars that change then pull it into
            // the text boxes. If nothing changes, it stays on the button.
            e.moveFocus(w.controls().reverseButton);
            applyChanges(e);
            break;
        }
        case Kind::Randomize: {
            // Must be set before the press, because the numbers are drawn during the click.
            m_random->draws = a.draws;
            press(w.controls().randomButton);
            if (m_random->taken != 6 || m_random->reseeds != 1)
                fail(QStringLiteral("randomize"),
                     QStringLiteral("%1 numbers drawn and %2 reseeds in one click")
                         .arg(m_random->taken)
                         .arg(m_random->reseeds));
            // Draw i belongs to channel i. A draw of 0.5 gives 127.5, which is rounded to the even
            // 128.
            for (int i = 0; i < 6; ++i)
                e.values[std::size_t(i)]
                    = std::clamp(nearestEven(a.draws[std::size_t(i)] * 255.0), 0, 255);
            expectCommandChanges({0, 1, 2, 3, 4, 5});
            e.paintLo = e.paintHi = 1;
            e.moveFocus(w.controls().randomButton);
            applyChanges(e);
            break;
        }
        case Kind::Copy: {
            w.controls().copyAction->trigger();
            settle();
            // Copying changes nothing in the window, so the expectation stays as it was and
            // checkCopied() judges the clipboard and the caption.
            checkCopied();
            if (m_stats)
                ++m_stats->copies;
            break;
        }
        case Kind::Hide: {
            // The mini window is painted once, from the texts as they stand.
            const oracle::Channels channels = channelsOf(before.texts);
            press(w.controls().hideButton);
            // A QPointer turns null when the window is deleted, which is how the end of the mini
            // window is noticed below.
            QPointer<MiniWindow> mini = w.miniWindow();
            if (w.isVisible() || !mini || !mini->isVisible())
                return void(fail(QStringLiteral("mini window"),
                                 QStringLiteral("after Hide the main window is %1, the mini "
                                                "window %2")
                                     .arg(w.isVisible() ? "shown" : "hidden",
                                          !mini                   ? "missing"
                                              : mini->isVisible() ? "shown"
                                                                  : "hidden")));
            QString why;
            // The settings are passed from the snapshot taken before the press, like the channels.
            if (formMismatches(mini->surface(), channels, before.orientation, before.effect, &why)
                != 0)
                fail(QStringLiteral("mini window"), why);
            // Two ways back: the return button, or a close request such as the window system
            // sends. The latter is delivered synchronously, so it has been handled when the call
            // returns.
            if (a.number == 0)
                QTest::mouseClick(mini->returnButton(), Qt::LeftButton);
            else
                QWindowSystemInterface::handleCloseEvent<
                    QWindowSystemInterface::SynchronousDelivery>(mini->windowHandle());
            settle();
            // Waits for the deletion and not just for hiding, so that a window that stays behind
            // is reported.
            if (!QTest::qWaitFor([&] { return mini.isNull(); }, 2000))
                fail(QStringLiteral("mini window"),
                     QStringLiteral("still loaded after leaving it"));
            expectActivation(e);
            break;
        }
        case Kind::Sample: {
            // The sample window paints on every resize from the texts and the option buttons.
            const oracle::Channels channels = channelsOf(before.texts);
            press(w.controls().sampleButton);
            QPointer<SampleWindow> sample = w.sampleWindow();
            if (w.isVisible() || !sample || !sample->isVisible())
                return void(fail(QStringLiteral("sample window"),
                                 QStringLiteral("after Sample the main window is %1, the sample "
                                                "window %2")
                                     .arg(w.isVisible() ? "shown" : "hidden",
                                          !sample                   ? "missing"
                                              : sample->isVisible() ? "shown"
                                                                    : "hidden")));
            QString why;
            if (formMismatches(sample->surface(), channels, before.orientation, before.effect, &why)
                != 0)
                fail(QStringLiteral("sample window"), QStringLiteral("as opened: ") + why);
            for (const QSize &size : a.sizes) {
                // The picture before the resize goes to formMismatches as well; the copy keeps it
                // from changing with the surface.
                const QImage earlier = sample->surface()->image().copy();
                const QSize was = sample->surface()->size();
                // Set up before the resize, or a repaint that comes at once would be missed.
                QSignalSpy repaints(sample, &SampleWindow::blendPainted);
                sample->resize(size);
                settle();
                // A size equal to the old one brings no resize and so no repaint. Waiting is done
                // only when the surface really changed.
                if (sample->surface()->size() != was
                    && !QTest::qWaitFor([&] { return repaints.count() > 0; }, 2000))
                    fail(QStringLiteral("sample window"),
                         QStringLiteral("not repainted after a resize to %1 x %2")
                             .arg(size.width())
                             .arg(size.height()));
                if (formMismatches(sample->surface(), channels, before.orientation, before.effect,
                                   &why, earlier)
                    != 0)
                    fail(QStringLiteral("sample window"),
                         QStringLiteral("at %1 x %2: ")
                                 .arg(sample->surface()->width())
                                 .arg(sample->surface()->height())
                             + why);
            }
            if (a.number == 0) {
                sample->closeAction()->trigger();
            } else {
                // The access letter reaches the sample window only if that window is active.
                sample->activateWindow();
                const bool active
                    = QTest::qWaitFor([sample] { return QApplication::activeWindow() == sample; });
                Q_UNUSED(active); // the checks after the action tell a window left inactive
                QTest::keyClick(sample, Qt::Key_C, Qt::AltModifier);
            }
            settle();
            if (!QTest::qWaitFor([&] { return sample.isNull(); }, 2000))
                fail(QStringLiteral("sample window"), QStringLiteral("still loaded after Close"));
            expectActivation(e);
            break;
        }
        case Kind::Message: {
            static const char *const titles[3]
                = {"Copy The Code!", "General Information", "About..."};
            // The first line of each text, as typed from the texts the program must show.
            static const char *const firstLines[3]
                = {"USING THIS TINTWAVE UTILITY COULDN'T BE EASIER!\n",
                   ("You can alter the RGB values using the textbox next to the label, the color "
                    "well presets, or the horizontal scrollbars.\n"),
                   "Tintwave Utility ver. 1.0.\n"};
            QAction *const items[3]
                = {w.controls().copyTheCodeAction, w.controls().generalInformationAction,
                   w.controls().aboutAction};
            // The number chooses the closing key: 0 is Return, anything else Escape. The two ways
            // must leave the main window in the same state.
            const SeenBox seen = throughRealBox(a.number ? Qt::Key_Escape : Qt::Key_Return, [&] {
                if (m_viaAlt)
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                                : static_cast<QWidget *>(&w),
                                    Qt::Key(m_altKey), Qt::AltModifier);
                else
                    items[a.target]->trigger();
            });
            if (!seen.found)
                return void(fail(QStringLiteral("message"),
                                 QStringLiteral("no message box came up for %1")
                                     .arg(QLatin1String(MessageNames[a.target]))));
            // Compares the beginning of the text, so changes further down go unnoticed here. A
            // carriage return must not reach the box, and a single button is expected.
            if (seen.title != QLatin1String(titles[a.target])
                || !seen.text.startsWith(QLatin1String(firstLines[a.target]))
                || seen.text.contains(QLatin1Char('\r')) || seen.buttons != 1)
                fail(QStringLiteral("message"),
                     QStringLiteral("%1 showed %2 titled %3 with %4 buttons")
                         .arg(QLatin1String(MessageNames[a.target]), literal(seen.text.left(60)),
                              literal(seen.title))
                         .arg(seen.buttons));
            // Closing a real box leads to the same state as coming back from the other windows:
            // top box selected, focus in Rnum(0).
            expectActivation(e);
            break;
        }
        case Kind::Alt: {
            // No access letter: the key does nothing at all, and types nothing into a box.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget()
                                                        : static_cast<QWidget *>(&w),
                            Qt::Key(a.number), Qt::AltModifier);
            settle();
            break;
        }
        }
        if (m_viaAlt && !e.activation) {
            // Pressed through its access letter, a button may or may not take the focus on the
            // way; where the command puts the focus into a channel box, it must end there.
            // A box that had the focus already keeps it without a new GotFocus, so its text is
            // selected only where the focus came into it (checked for every move anyway).
            e.focusMust = qobject_cast<QLineEdit *>(e.focus) ? e.focus : nullptr;
            e.focusKnown = false;
            e.wholeSelected = nullptr;
        }

        // Once a check of the case itself has failed, the focus is no longer predictable and is
        // not compared.
        e.focusKnown = e.focusKnown && m_check.isEmpty();
        checkAfter(before, e, messagesBefore);
        // Counts actions since the last full comparison, which costs more than the other checks.
        ++m_sincePreview;
        if (m_check.isEmpty()
            && (isCommand(a.kind) || a.kind == Kind::Drag || a.kind == Kind::MouseDrag
                || e.activation || m_sincePreview >= PreviewEvery)) {
            QElapsedTimer clock;
            clock.start();
            const int bad = f.previewMismatches(PreviewMargin);
            // Timed so that the log can tell how much of the session went into comparing pixels.
            if (m_stats) {
                ++m_stats->previewChecks;
                m_stats->previewMs += clock.elapsed();
            }
            m_sincePreview = 0;
            if (bad != 0)
                fail(QStringLiteral("preview"),
                     QStringLiteral("%1 preview pixels differ from the blend of %2 %3 %4 / %5 %6 "
                                    "%7, orientation %8, effect %9; first %10")
                         .arg(bad)
                         .arg(e.values[0])
                         .arg(e.values[1])
                         .arg(e.values[2])
                         .arg(e.values[3])
                         .arg(e.values[4])
                         .arg(e.values[5])
                         .arg(w.orientation())
                         .arg(w.effect())
                         .arg(f.lastMismatch));
        }
        // Runs last and only if nothing else failed, so a planted fault is reported under its own
        // name and does not hide a real one.
        if (m_check.isEmpty() && m_extra) {
            const QString why = m_extra(w);
            if (!why.isEmpty())
                fail(QStringLiteral("injected"), why);
        }
    }

    void checkAfter(const Snapshot &before, const Expectation &e, std::size_t messagesBefore)
    {
        FrmBlend &w = this->w();
        // Taken before any comparison, so the checks below judge one and the same state.
        const Snapshot now = snapshot();
        // Differences of the running totals, which give the number of repaints and of change
        // signals caused by this action.
        const int painted = now.paints - before.paints;
        const int changes = now.changes - before.changes;
        if (m_stats) {
            m_stats->barChanges += int(m_barChanges.size());
            m_stats->paints += painted;
            m_stats->maxChanges = std::max(m_stats->maxChanges, changes);
        }

        // The window: shown, active, not held.
        if (!w.isVisible() || QApplication::activeWindow() != &w)
            fail(QStringLiteral("window"),
                 QStringLiteral("visible %1, active window %2")
                     .arg(w.isVisible())
                     .arg(nameOf(QApplication::activeWindow())));
        // Both holds must be released when an action ends; one left set would affect the handling
        // of later actions.
        if (w.blendHold() || w.presetHold())
            fail(QStringLiteral("hold"),
                 QStringLiteral("BlendHold %1, PresetHold %2")
                     .arg(w.blendHold())
                     .arg(w.presetHold()));
        // The limit of 14 catches handlers that keep triggering one another, even if the values
        // come out right in the end.
        if (changes > ChangeBound)
            fail(QStringLiteral("changes"),
                 QStringLiteral("%1 change signals in one action").arg(changes));

        // Messages: exactly one "Oops..." right after a non-number entry, none otherwise.
        const int newMessages = int(f.messages.size() - messagesBefore);
        // Counted through the recorder, so a message too many fails as well as one that is
        // missing.
        if (newMessages != e.messages) {
            QStringList shown;
            for (std::size_t m = messagesBefore; m < f.messages.size(); ++m)
                shown << f.messages[m].title + QStringLiteral(": ") + f.messages[m].text;
            fail(QStringLiteral("message"),
                 QStringLiteral("%1 messages where %2 were due (%3)")
                     .arg(newMessages)
                     .arg(e.messages)
                     .arg(shown.join(QStringLiteral("; "))));
        } else if (newMessages == 1
                   && (f.messages.back().title != QStringLiteral("Oops...")
                       || f.messages.back().text != QStringLiteral("Invalid Entry"))) {
            fail(QStringLiteral("message"),
                 QStringLiteral("shown %1: %2")
                     .arg(f.messages.back().title, f.messages.back().text));
        }

        // Scroll bars: range and steps, values, and the order in which they changed.
        for (int i = 0; i < 6; ++i) {
            QScrollBar *b = bar(i);
            if (b->minimum() != 0 || b->maximum() != 255 || b->singleStep() != 10
                || b->pageStep() != 25 || b->value() < 0 || b->value() > 255)
                fail(QStringLiteral("scroll bar"),
                     QStringLiteral("%1: range %2..%3, steps %4/%5, value %6")
                         .arg(BarNames[i])
                         .arg(b->minimum())
                         .arg(b->maximum())
                         .arg(b->singleStep())
                         .arg(b->pageStep())
                         .arg(b->value()));
        }
        auto list = [](const auto &values) {
            QStringList out;
            for (const auto &v : values)
                out << QString::number(v);
            return out.join(QLatin1Char(' '));
        };
        if (now.values != e.values)
            fail(QStringLiteral("values"),
                 QStringLiteral("scroll bars %1, expected %2 (before %3)")
                     .arg(list(now.values), list(e.values), list(before.values)));
        // The sequence must match and not just the set: a bar that changed twice or too early
        // fails here even when the final values are right.
        if (m_barChanges != e.changes) {
            QStringList got, want;
            for (int i : m_barChanges)
                got << QLatin1String(BarNames[i]);
            for (int i : e.changes)
                want << QLatin1String(BarNames[i]);
            fail(QStringLiteral("bar changes"),
                 QStringLiteral("changes %1, expected %2")
                     .arg(got.join(QLatin1Char(' ')), want.join(QLatin1Char(' '))));
        }

        // Repaints, and the texts they leave.
        if (painted < e.paintLo || painted > e.paintHi)
            fail(QStringLiteral("paint count"),
                 QStringLiteral("%1 repaints, expected %2 to %3")
                     .arg(painted)
                     .arg(e.paintLo)
                     .arg(e.paintHi));
        // Turns true if any text differs from the plain writing of its value, for example 7.4 over
        // 7.
        bool standing = false;
        for (int i = 0; i < 6; ++i) {
            const QString &text = now.texts[std::size_t(i)];
            const int value = now.values[std::size_t(i)];
            if (text.size() > 3)
                fail(QStringLiteral("text length"),
                     QStringLiteral("%1 holds %2").arg(BoxNames[i], literal(text)));
            // A repaint rewrites the six boxes from the scroll bars. Without one, a text typed by
            // the user may stand, which textsIfNoPaint describes.
            const QString expected
                = painted > 0 ? QString::number(value) : e.textsIfNoPaint[std::size_t(i)];
            if (text != expected)
                fail(QStringLiteral("texts"),
                     QStringLiteral("%1 holds %2 over %3, expected %4 (%5 repaints)")
                         .arg(BoxNames[i], literal(text))
                         .arg(value)
                         .arg(literal(expected))
                         .arg(painted));
            // Always: a number whose rounded value is the scroll bar's.
            const TypedText n = readTyped(text);
            // Holds whatever the action was: 7.4 over 7 passes, 7.6 over 7 does not, because 7.6
            // rounds to 8.
            if (n.kind != TypedText::Number || n.value() < oracle::Rational(0)
                || n.value() > oracle::Rational(255) || n.channel() != value)
                fail(QStringLiteral("text over value"),
                     QStringLiteral("%1 holds %2 over %3")
                         .arg(BoxNames[i], literal(text))
                         .arg(value));
            standing = standing || text != QString::number(value);
        }
        if (standing && m_stats)
            ++m_stats->standingTexts;

        // Settings and their option buttons.
        if (now.orientation != e.orientation || now.effect != e.effect)
            fail(QStringLiteral("settings"),
                 QStringLiteral("orientation %1 effect %2, expected %3 %4")
                     .arg(now.orientation)
                     .arg(now.effect)
                     .arg(e.orientation)
                     .arg(e.effect));
        // Checks all four buttons, so a group with no button or two buttons set is caught.
        if (w.controls().verticalOption()->isChecked() != (now.orientation == -1)
            || w.controls().horizontalOption()->isChecked() != (now.orientation == 1)
            || w.controls().linearOption()->isChecked() != (now.effect == -1)
            || w.controls().mirroredOption()->isChecked() != (now.effect == 1))
            fail(QStringLiteral("options"),
                 QStringLiteral("vert %1 hori %2 linear %3 mirror %4 for orientation %5 effect %6")
                     .arg(w.controls().verticalOption()->isChecked())
                     .arg(w.controls().horizontalOption()->isChecked())
                     .arg(w.controls().linearOption()->isChecked())
                     .arg(w.controls().mirroredOption()->isChecked())
                     .arg(now.orientation)
                     .arg(now.effect));

        // The selection and its mark.
        if (now.selected != m_selected || now.last != m_last)
            fail(QStringLiteral("selection"),
                 QStringLiteral("SelectedBox %1 LastScrollBox %2, expected %3 %4")
                     .arg(now.selected)
                     .arg(now.last)
                     .arg(m_selected)
                     .arg(m_last));
        // There are two boxes, so 1 - selected is the other one and must have lost the white
        // border.
        if (w.controls().mixSwatch(std::size_t(now.selected))->borderColor() != QColor(Qt::white)
            || w.controls().mixSwatch(std::size_t(1 - now.selected))->borderColor()
                != QColor(Qt::black))
            fail(QStringLiteral("selection mark"),
                 QStringLiteral("borders %1 / %2 with box %3 selected")
                     .arg(w.controls().mixSwatch(0)->borderColor().name(),
                          w.controls().mixSwatch(1)->borderColor().name())
                     .arg(now.selected));

        // The swatches show the scroll bars.
        for (int b = 0; b < 2; ++b) {
            const int r = now.values[std::size_t(b * 3)], g = now.values[std::size_t(b * 3 + 1)],
                      bl = now.values[std::size_t(b * 3 + 2)];
            // The channel swatches show one component each and the mix swatch all three, all taken
            // from the scroll bars and not from the texts.
            if (w.controls().swatch(std::size_t(b), 0)->fillColor() != QColor(r, 0, 0)
                || w.controls().swatch(std::size_t(b), 1)->fillColor() != QColor(0, g, 0)
                || w.controls().swatch(std::size_t(b), 2)->fillColor() != QColor(0, 0, bl)
                || w.controls().mixSwatch(std::size_t(b))->fillColor() != QColor(r, g, bl))
                fail(QStringLiteral("swatches"),
                     QStringLiteral("box %1 swatches %2 %3 %4 mix %5 for %6 %7 %8")
                         .arg(b)
                         .arg(w.controls().swatch(std::size_t(b), 0)->fillColor().name(),
                              w.controls().swatch(std::size_t(b), 1)->fillColor().name(),
                              w.controls().swatch(std::size_t(b), 2)->fillColor().name(),
                              w.controls().mixSwatch(std::size_t(b))->fillColor().name())
                         .arg(r)
                         .arg(g)
                         .arg(bl));
        }

        // What a screen reader is told follows the same state.
        for (int b = 0; b < 2; ++b) {
            // The name must hold the numbers, such as red 130, green 75, blue 0, and must end in
            // the word selected for the selected box and for no other.
            const QString name = w.controls().mixSwatch(std::size_t(b))->accessibleName();
            const QString colour = QStringLiteral("red %1, green %2, blue %3")
                                       .arg(now.values[std::size_t(b * 3)])
                                       .arg(now.values[std::size_t(b * 3 + 1)])
                                       .arg(now.values[std::size_t(b * 3 + 2)]);
            if (!name.contains(colour)
                || name.endsWith(QLatin1String(", selected")) != (b == now.selected))
                fail(QStringLiteral("accessible names"),
                     QStringLiteral("MixWindow(%1) is called %2 with %3 and box %4 selected")
                         .arg(b)
                         .arg(literal(name), colour)
                         .arg(now.selected));
        }
        {
            const QString name = w.controls().previewFrame->accessibleName();
            const bool horizontal = name.contains(QLatin1String("horizontal"));
            const bool mirrored = name.contains(QLatin1String("mirrored"));
            // The two lower conditions also require exactly one word of each pair: a name with
            // both horizontal and vertical, or with neither, fails.
            if (horizontal != (now.orientation == 1) || mirrored != (now.effect == 1)
                || horizontal == name.contains(QLatin1String("vertical"))
                || mirrored == name.contains(QLatin1String("linear")))
                fail(QStringLiteral("accessible names"),
                     QStringLiteral("the preview is called %1 with orientation %2, effect %3")
                         .arg(literal(name))
                         .arg(now.orientation)
                         .arg(now.effect));
        }

        // The focus and the selection of the text in it.
        if (!now.focus || now.focus->window() != &w)
            fail(QStringLiteral("focus"),
                 QStringLiteral("the focus is in %1, outside the main window")
                     .arg(nameOf(now.focus)));
        else if (e.focusKnown && now.focus != e.focus)
            fail(
                QStringLiteral("focus"),
                QStringLiteral("focus in %1, expected %2").arg(nameOf(now.focus), nameOf(e.focus)));
        // The way the focus went: each setFocus that moves it raises one change; giving the focus
        // to the widget that has it raises none. Hiding and showing the window drops the focus
        // and gives it back to the same widget, which counts as no move.
        if (e.focusKnown) {
            // Leaves out a step to the widget that already has the focus. Starting in Rnum(0), the
            // moves Rnum(0), Rnum(0), Gnum(0) become just Gnum(0), so the recorded and the
            // expected trail can be compared.
            auto path = [this](const std::vector<QWidget *> &moves) {
                QStringList names;
                QWidget *at = m_focusAtStart;
                for (QWidget *to : moves) {
                    if (to != at)
                        names << nameOf(to);
                    at = to;
                }
                return names.join(QStringLiteral(" > "));
            };
            // Both trails pass through the same reduction, so a repeated setFocus in the model
            // does not count as a difference.
            const QString went = path(m_trail), due = path(e.trail);
            if (went != due)
                fail(QStringLiteral("focus path"),
                     QStringLiteral("from %1 the focus went %2, expected %3")
                         .arg(nameOf(m_focusAtStart), literal(went), literal(due)));
        }
        // Applies even when the path is not known, as after an activation or an access letter.
        if (e.focusMust && now.focus != e.focusMust)
            fail(QStringLiteral("focus"),
                 QStringLiteral("focus in %1, expected %2")
                     .arg(nameOf(now.focus), nameOf(e.focusMust)));
        // Every focus move into a channel box leaves its whole text selected, wells included:
        // the texts a well writes after the scroll bars moved the focus come out selected.
        const bool gained
            = std::find(m_trail.begin() + std::ptrdiff_t(m_trailAtKey), m_trail.end(), now.focus)
            != m_trail.end();
        auto *edit = qobject_cast<QLineEdit *>(now.focus);
        // Looks for the final widget in the part of the trail after m_trailAtKey. Otherwise the
        // click that prepared a keystroke would demand a selected text that the key has just
        // replaced.
        if (gained && edit && edit->selectedText() != edit->text())
            fail(
                QStringLiteral("selected text"),
                QStringLiteral("the focus came into %1, which has %2 of %3 selected")
                    .arg(edit->objectName(), literal(edit->selectedText()), literal(edit->text())));
        if (e.wholeSelected && e.wholeSelected->selectedText() != e.wholeSelected->text())
            fail(QStringLiteral("selected text"),
                 QStringLiteral("%1 has %2 of %3 selected, expected all of it")
                     .arg(e.wholeSelected->objectName(), literal(e.wholeSelected->selectedText()),
                          literal(e.wholeSelected->text())));
        if (e.noSelection && e.noSelection->hasSelectedText())
            fail(QStringLiteral("selected text"),
                 QStringLiteral("%1 kept %2 selected after a click into it")
                     .arg(e.noSelection->objectName(), literal(e.noSelection->selectedText())));
    }

    // The line on the clipboard reads back as the six texts and the two settings.
    void checkCopied()
    {
        FrmBlend &w = this->w();
        const QString clip = QGuiApplication::clipboard()->text();
        const QString prefix = QStringLiteral("Tintwave FormName,");
        // The caption is made from the clipboard text as it stands, with its closing carriage
        // return; the label must show the same without that character.
        const QString caption = QStringLiteral("Last Code Copied:  ") + clip;
        if (w.copiedCaption() != caption)
            return void(fail(QStringLiteral("copy"),
                             QStringLiteral("caption %1 for clipboard %2")
                                 .arg(literal(w.copiedCaption()), literal(clip))));
        if (w.controls().copiedLabel->text() != QString(caption).remove(QLatin1Char('\r')))
            return void(fail(
                QStringLiteral("copy"),
                QStringLiteral("label shows %1").arg(literal(w.controls().copiedLabel->text()))));
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        // Plain text must be the only format offered.
        if (!mime || !mime->hasText() || mime->formats() != QStringList {"text/plain"})
            return void(fail(QStringLiteral("copy"),
                             QStringLiteral("clipboard formats %1")
                                 .arg(mime ? mime->formats().join(QLatin1Char(' ')) : "none")));
        // The line ends in a single carriage return and contains no line feed.
        if (!clip.startsWith(prefix) || !clip.endsWith(QLatin1Char('\r'))
            || clip.count(QLatin1Char('\r')) != 1 || clip.contains(QLatin1Char('\n')))
            return void(fail(QStringLiteral("copy"), QStringLiteral("line %1").arg(literal(clip))));
        // At start-up the line is "Tintwave FormName, 130, 75, 0, 255, 255, 100,-1, 1" and a
        // carriage return. Without the prefix and the last character, the split gives eight parts:
        // six channels and two settings.
        const QStringList parts = clip.mid(prefix.size()).chopped(1).split(QLatin1Char(','));
        if (parts.size() != 8)
            return void(
                fail(QStringLiteral("copy"),
                     QStringLiteral("%1 numbers in %2").arg(parts.size()).arg(literal(clip))));
        // A blank, no needless leading zeros, and a fraction that does not end in zero: 7.50 has
        // to be written as 7.5.
        static const QRegularExpression channelNumber(
            QStringLiteral(R"(\A (0|[1-9][0-9]*)(\.[0-9]*[1-9])?\z)"));
        const auto texts = w.channelTexts();
        for (int i = 0; i < 6; ++i) {
            const QString &text = texts[std::size_t(i)];
            const TypedText n = readTyped(text);
            // Ties four things together: the text, the model's way of writing it, the pattern and
            // the scroll bar. The fraction survives in the line, so 7.4 is copied as 7.4 although
            // its channel is 7.
            if (n.kind != TypedText::Number || parts[i] != n.lineNumber()
                || !channelNumber.match(parts[i]).hasMatch() || n.channel() != bar(i)->value())
                return void(fail(QStringLiteral("copy"),
                                 QStringLiteral("%1 holds %2 (channel %3) and the line has %4")
                                     .arg(BoxNames[i], literal(text))
                                     .arg(bar(i)->value())
                                     .arg(literal(parts[i]))));
        }
        // A positive number has a blank where the minus sign would stand, as the channels do.
        const QString orientation
            = w.orientation() == 1 ? QStringLiteral(" 1") : QStringLiteral("-1");
        const QString effect = w.effect() == 1 ? QStringLiteral(" 1") : QStringLiteral("-1");
        if (parts[6] != orientation || parts[7] != effect)
            return void(fail(QStringLiteral("copy"),
                             QStringLiteral("settings %1,%2 written as %3,%4")
                                 .arg(w.orientation())
                                 .arg(w.effect())
                                 .arg(literal(parts[6]), literal(parts[7]))));
    }

    ExtraCheck m_extra;
    // Not owned, and null when nobody wants the totals, hence the test before each use.
    Stats *m_stats;
    QObject m_context; // the connections above go when the session does
    // Owned by the window; it is set in start() and null until then.
    SessionRandom *m_random = nullptr;
    // The flat index of the box and its text after each user edit in the current action.
    std::vector<std::pair<int, QString>> m_edits;
    std::vector<int> m_barChanges;
    std::vector<QWidget *> m_trail; // widgets that gained the focus during the action
    QWidget *m_focusAtStart = nullptr;
    // Length of the trail when the key was sent, so that moves caused by a preparing click can be
    // told from those caused by the key.
    std::size_t m_trailAtKey = 0;
    // The model's own idea of the selected box and, in the next member, of the last box scrolled.
    // Both carry over from action to action and are compared with the window after each one.
    int m_selected = 0;
    int m_last = 0;
    int m_sincePreview = 0;
    QPoint m_pendingRelease;
    bool m_viaAlt = false; // the action runs a command through its access letter
    int m_altKey = 0;
    int m_thumbSpan = 1; // pixels the thumb can travel
    QString m_check;
    QString m_message;
};

// Runs the actions on a fresh window; stops at the first failing check.
Outcome replay(const std::vector<Action> &actions, const ExtraCheck &extra = {},
               Stats *stats = nullptr)
{
    // failedAt stays empty when all goes well, is -1 when the window did not start, and otherwise
    // is the index of the failing action.
    Outcome outcome;
    // A new session, and with it a new window, for each call, so one replay does not inherit state
    // from another.
    Session session(extra, stats);
    const QString why = session.start();
    if (!why.isEmpty()) {
        outcome.failedAt = -1;
        outcome.check = QStringLiteral("start");
        outcome.message = why;
        return outcome;
    }
    QElapsedTimer clock;
    for (int i = 0; i < int(actions.size()); ++i) {
        clock.start();
        // Compared after the action, so the time of an action that ended in the invalid-entry
        // message can be added up separately.
        const int invalidBefore = stats ? stats->invalidEntries : 0;
        const bool ok = session.perform(actions[std::size_t(i)], &outcome.check, &outcome.message);
        if (stats) {
            const qint64 us = clock.nsecsElapsed() / 1000;
            stats->kindUs[kindName(actions[std::size_t(i)].kind)] += us;
            if (stats->invalidEntries != invalidBefore)
                stats->invalidUs += us;
        }
        if (!ok) {
            outcome.failedAt = i;
            return outcome;
        }
    }
    return outcome;
}

std::uint64_t seedFromEnvironment()
{
    const QByteArray value = qgetenv("TINTWAVE_SEED");
    if (value.isEmpty())
        return DefaultSeed;
    bool ok = false;
    // Base 0 takes the base from the prefix, so 0x10 is read as 16.
    const std::uint64_t seed = value.trimmed().toULongLong(&ok, 0);
    // Ends the program instead of falling back to the default: a mistyped seed would otherwise run
    // a different session unnoticed.
    if (!ok)
        qFatal("TINTWAVE_SEED=%s is not a number", value.constData());
    return seed;
}

int intFromEnvironment(const char *name, int fallback)
{
    const QByteArray value = qgetenv(name);
    if (value.isEmpty())
        return fallback;
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    // Zero is accepted, a negative number is not.
    if (!ok || n < 0)
        qFatal("%s=%s is not a count", name, value.constData());
    return n;
}

void printActions(const std::vector<Action> &actions, int failedAt = -1)
{
    // The printed numbers start at 1 while failedAt counts from 0. With the default of -1 no line
    // is marked.
    for (int i = 0; i < int(actions.size()); ++i)
        qInfo().noquote() << QStringLiteral("  %1. %2%3")
                                 .arg(i + 1, 4)
                                 .arg(describe(actions[std::size_t(i)]),
                                      i == failedAt ? QStringLiteral("   <-- fails here")
                                                    : QString());
}

// Shrinks a failure, prints it and returns the text for QFAIL.
QString reportFailure(std::uint64_t seed, const std::vector<Action> &actions, const Outcome &o,
                      const ExtraCheck &extra, qint64 budgetMs)
{
    // The position is printed counting from 1; a failed start, stored as -1, appears as 0.
    qInfo().noquote() << QStringLiteral("FAILED with seed %1 after action %2 of %3: [%4] %5")
                             .arg(seed)
                             .arg(*o.failedAt + 1)
                             .arg(actions.size())
                             .arg(o.check, o.message);
    // When the window did not start, no action has run, so there is nothing to shorten.
    if (*o.failedAt < 0)
        return o.message;
    // What comes after the failing action has not run and cannot have a part in it.
    std::vector<Action> prefix(actions.begin(), actions.begin() + *o.failedAt + 1);
    qInfo().noquote() << QStringLiteral("  failing action: %1").arg(describe(prefix.back()));
    QElapsedTimer clock;
    clock.start();
    int replays = 0;
    // Passes the name of the failed check along with a function that replays a candidate list on a
    // fresh window. No statistics are passed, so the totals of the session stay as they were.
    const std::vector<Action> shrunk = shrink(
        prefix, o.check, [&](const std::vector<Action> &c) { return replay(c, extra); }, budgetMs,
        &replays);
    // Run once more to get the message of the short list, whose values can differ from those of
    // the long one.
    const Outcome again = replay(shrunk, extra);
    qInfo().noquote() << QStringLiteral("Shrunk from %1 to %2 actions in %3 replays, %4 ms; the "
                                        "shrunk list fails with [%5] %6")
                             .arg(prefix.size())
                             .arg(shrunk.size())
                             .arg(replays)
                             .arg(clock.elapsed())
                             .arg(again.check, again.message);
    qInfo().noquote() << QStringLiteral("Replay on a fresh window (seed %1):").arg(seed);
    // If the short list should pass this time, there is no index, and -1 leaves the list without a
    // mark.
    printActions(shrunk, again.failedAt.value_or(-1));
    return QStringLiteral("seed %1: [%2] %3 (shrunk to %4 actions, listed above)")
        .arg(seed)
        .arg(o.check, o.message)
        .arg(shrunk.size());
}

// Set in initTestCase; the filter below hands on to it whatever it does not drop.
QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns on every raise() (each message box re-shows the window) and when
// a font has no shaping for a typed script: thousands of lines that say nothing about the
// program. Everything else goes through.
void quietPlatformNoise(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Only warnings with exactly these texts are dropped; the same text at another level goes
    // through.
    if (type == QtWarningMsg
        && (text == QLatin1String("This plugin does not support raise()")
            || text.trimmed().startsWith(QLatin1String("OpenType support missing for"))))
        return;
    previousHandler(type, context, text);
}

} // namespace

// The small tests come first because they check the tools on which the long session rests: the
// number rules, the repeatability of a replay and the shrinking. QtTest runs the slots in the
// order of their declaration.
class tst_RandomUse : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before the other tests, so the filter is in place before the first window
    // is created.
    void initTestCase() { previousHandler = qInstallMessageHandler(quietPlatformNoise); }
    void numberRuleAgreesWithTheReader_data();
    void numberRuleAgreesWithTheReader();
    void modelReadsAndWritesNumbers_data();
    void modelReadsAndWritesNumbers();
    void sessionReplaysTheSameWay();
    void shrinkingCutsAFaultToItsFewActions();
    void randomSession();
};

void tst_RandomUse::numberRuleAgreesWithTheReader_data()
{
    // The session's own number rule and reader are the judges of edits; make sure they say what
    // they should, and that the program's reader agrees.
    QTest::addColumn<QString>("text");
    // Whether the text counts as a number at all; its value is the subject of the next table.
    QTest::addColumn<bool>("number");
    QTest::newRow("digits") << "255" << true;
    QTest::newRow("blank before") << " 7" << true;
    QTest::newRow("tab after") << "7\t" << true;
    QTest::newRow("signs") << "-5" << true;
    QTest::newRow("plus") << "+.5" << true;
    QTest::newRow("point after") << "7." << true;
    QTest::newRow("point before") << ".5" << true;
    QTest::newRow("lone point") << "." << false;
    QTest::newRow("lone sign") << "-" << false;
    QTest::newRow("blank") << " " << false;
    QTest::newRow("two points") << "1.." << false;
    QTest::newRow("blank inside") << "1 2" << false;
    QTest::newRow("exponent") << "1e2" << false;
    QTest::newRow("nan") << "nan" << false;
    // A fullwidth seven is a digit in Unicode but not in ASCII, so it tells whether a reader
    // accepts more than 0 to 9.
    QTest::newRow("fullwidth") << QString::fromUtf16(u"\uff17") << false;
    // A no-break space followed by 7: only blanks and tabs may surround a number.
    QTest::newRow("no-break space") << QString::fromUtf16(u"\u00a07") << false;
    QTest::newRow("two signs") << "+-1" << false;
    QTest::newRow("sign after blank") << " -1" << true;
    QTest::newRow("blank after sign") << "- 1" << false;
}

void tst_RandomUse::numberRuleAgreesWithTheReader()
{
    QFETCH(QString, text);
    QFETCH(bool, number);
    // Three readers get the same text: the pattern, the model's reader and the program's own. A
    // row that fails shows which one differs.
    QCOMPARE(numberRule().match(text).hasMatch(), number);
    QCOMPARE(readTyped(text).kind == TypedText::Number, number);
    QCOMPARE(parseChannelText(text.toStdString()).kind == ChannelNumber::Number, number);
}

void tst_RandomUse::modelReadsAndWritesNumbers_data()
{
    // The model's reading of a text: the channel it gives and its number in the code line.
    QTest::addColumn<QString>("text");
    // The channel after rounding and clamping; the line column keeps the number as written,
    // without either.
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << "130" << 130 << " 130";
    QTest::newRow("leading zeros") << "007" << 7 << " 7";
    QTest::newRow("blank before") << " 7" << 7 << " 7";
    QTest::newRow("fraction kept") << "7.4" << 7 << " 7.4";
    QTest::newRow("point first") << ".5" << 0 << " 0.5";
    QTest::newRow("trailing zero") << ".50" << 0 << " 0.5";
    QTest::newRow("bare point") << "7." << 7 << " 7";
    // The exact halves tell rounding to even from rounding up: 2.5 gives 2, while 3.5 gives 4.
    QTest::newRow("2.5 to even") << "2.5" << 2 << " 2.5";
    QTest::newRow("3.5 to even") << "3.5" << 4 << " 3.5";
    QTest::newRow("1.5 to even") << "1.5" << 2 << " 1.5";
    QTest::newRow("7.6") << "7.6" << 8 << " 7.6";
    // The sign of a negative zero is dropped, so the line has a blank in its place.
    QTest::newRow("minus zero") << "-0" << 0 << " 0";
    QTest::newRow("zero point zero") << "0.0" << 0 << " 0";
    QTest::newRow("plus") << "+5" << 5 << " 5";
    // The channel stops at 255, but the code line keeps 300.
    QTest::newRow("above 255") << "300" << 255 << " 300";
    QTest::newRow("below 0") << "-5" << 0 << "-5";
}

void tst_RandomUse::modelReadsAndWritesNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, channel);
    QFETCH(QString, line);
    const TypedText t = readTyped(text);
    // Checked first, because a channel and a line number mean something only for a text that was
    // read as a number.
    QCOMPARE(int(t.kind), int(TypedText::Number));
    QCOMPARE(t.channel(), channel);
    QCOMPARE(t.lineNumber(), line);
}

void tst_RandomUse::sessionReplaysTheSameWay()
{
    // Shrinking replays prefixes on fresh windows: a replay must end where the first run did.
    const std::vector<Action> actions = ActionSource(seedFromEnvironment() ^ 0x5eed).take(600);
    // Runs the whole list in a session of its own, so the window and the model start afresh each
    // time. The function returns a failure text, or empty, and hands over the state through the
    // pointer.
    auto finalState = [&](QString *state) {
        Session session;
        QString why = session.start();
        if (!why.isEmpty())
            return why;
        QString check, message;
        for (const Action &a : actions)
            if (!session.perform(a, &check, &message))
                return QStringLiteral("[%1] %2").arg(check, message);
        FrmBlend &w = *session.f.window;
        QStringList parts;
        for (const QString &t : w.channelTexts())
            parts << t;
        for (int v : session.f.values())
            parts << QString::number(v);
        // Adds counters, the focus and the clipboard to the visible values, so a run that ends
        // alike but repainted more often still counts as different.
        parts << QString::number(w.orientation()) << QString::number(w.effect())
              << QString::number(w.selectedBox()) << QString::number(w.lastScrollBox())
              << QString::number(session.f.paintCount()) << nameOf(QApplication::focusWidget())
              << QString::number(session.f.messages.size()) << w.copiedCaption()
              << QGuiApplication::clipboard()->text();
        // Caret and selection matter for what the next key does, so they belong to the state that
        // must be repeated.
        for (QLineEdit *box :
             {w.controls().textBox(0, 0), w.controls().textBox(0, 1), w.controls().textBox(0, 2),
              w.controls().textBox(1, 0), w.controls().textBox(1, 1), w.controls().textBox(1, 2)})
            parts << QString::number(box->cursorPosition()) << box->selectedText();
        *state = parts.join(QLatin1Char('|'));
        return QString();
    };
    QString first, second;
    const QString failedFirst = finalState(&first);
    QVERIFY2(failedFirst.isEmpty(), qPrintable(failedFirst));
    const QString failedSecond = finalState(&second);
    QVERIFY2(failedSecond.isEmpty(), qPrintable(failedSecond));
    // Both runs have passed their checks by now; this compares them with each other, not with the
    // model.
    QCOMPARE(second, first);
}

void tst_RandomUse::shrinkingCutsAFaultToItsFewActions()
{
    // A fault planted in the checks: it shows once the blend is horizontal and linear while the
    // bottom box is selected, which takes at least two actions (no favourite is horizontal and
    // linear, and one option click changes one setting; a favourite that moves the bottom box's
    // scroll bars selects that box on the way). The random session finds it; shrinking must cut
    // it to a list in which every action is needed.
    const ExtraCheck planted = [](const FrmBlend &w) {
        // Called after each action with the window in its final state; an empty string means no
        // fault.
        return w.orientation() == 1 && w.effect() == -1 && w.selectedBox() == 1
            ? QStringLiteral("planted fault")
            : QString();
    };
    // The exclusive or gives this test a list of its own that still follows TINTWAVE_SEED.
    const std::vector<Action> actions = ActionSource(seedFromEnvironment() ^ 0xfa17).take(3000);
    const Outcome o = replay(actions, planted);
    // Needed before failedAt is read, and it also tells when 3000 actions were not enough to reach
    // the state.
    QVERIFY2(o.failedAt.has_value(), "the planted fault was never reached");
    // Any other name would mean that the window itself failed a check before the planted fault was
    // met.
    QCOMPARE(o.check, QStringLiteral("injected"));
    const std::vector<Action> prefix(actions.begin(), actions.begin() + *o.failedAt + 1);
    QElapsedTimer clock;
    clock.start();
    int replays = 0;
    const std::vector<Action> shrunk = shrink(
        prefix, o.check, [&](const std::vector<Action> &c) { return replay(c, planted); }, 60000,
        &replays);
    qInfo().noquote() << QStringLiteral("planted fault after %1 actions, shrunk to %2 in %3 "
                                        "replays, %4 ms:")
                             .arg(prefix.size())
                             .arg(shrunk.size())
                             .arg(replays)
                             .arg(clock.elapsed());
    printActions(shrunk);
    // Fewer than two would contradict the reasoning above, since two settings and the selection
    // have to change from the start-up state.
    QVERIFY(shrunk.size() >= 2);
    // Leaves some room above the minimum, because the result depends on which actions the random
    // list offers.
    QVERIFY(shrunk.size() <= 6);
    const Outcome again = replay(shrunk, planted);
    QVERIFY(again.failedAt.has_value());
    // The fault must show at the last action; anything after it would be superfluous and should
    // have been cut.
    QCOMPARE(*again.failedAt, int(shrunk.size()) - 1);
    QCOMPARE(again.check, QStringLiteral("injected"));
    // One-minimal: leaving out any single action loses the fault.
    for (std::size_t i = 0; i < shrunk.size(); ++i) {
        // Works on a copy, so each round leaves out one action of the full short list.
        std::vector<Action> without = shrunk;
        without.erase(without.begin() + std::ptrdiff_t(i));
        const Outcome o2 = replay(without, planted);
        QVERIFY2(!o2.failedAt.has_value(),
                 qPrintable(QStringLiteral("still fails without action %1").arg(i + 1)));
    }
}

void tst_RandomUse::randomSession()
{
    const std::uint64_t seed = seedFromEnvironment();
    const int count = intFromEnvironment("TINTWAVE_ACTIONS", DefaultActions);
    const qint64 budgetMs
        = qint64(intFromEnvironment("TINTWAVE_SHRINK_SECONDS", DefaultShrinkSeconds)) * 1000;
    qInfo().noquote() << QStringLiteral("random session: seed %1 (TINTWAVE_SEED), %2 actions "
                                        "(TINTWAVE_ACTIONS)")
                             .arg(seed)
                             .arg(count);
    // The list is made completely before the first window exists, so it depends on the seed and
    // the count and not on how the window behaves.
    const std::vector<Action> actions = ActionSource(seed).take(count);

    QElapsedTimer clock;
    clock.start();
    Stats stats;
    // Stops at the first failure, so the totals below may cover only part of the list.
    const Outcome o = replay(actions, {}, &stats);
    const qint64 ms = clock.elapsed();
    // On a failure the count includes the failing action itself.
    const int done = o.failedAt ? *o.failedAt + 1 : count;
    qInfo().noquote() << QStringLiteral("%1 actions in %2 ms (%3 per second); %4 pixel checks "
                                        "of the preview took %5 ms")
                             .arg(done)
                             .arg(ms)
                             .arg(ms > 0 ? done * 1000 / ms : 0)
                             .arg(stats.previewChecks)
                             .arg(stats.previewMs);
    QStringList kinds;
    // The map is sorted by name, so the kinds appear in the same order in each log.
    for (const auto &[kind, n] : stats.kinds)
        kinds << QStringLiteral("%1 %2 (%3 ms)").arg(kind).arg(n).arg(stats.kindUs[kind] / 1000);
    qInfo().noquote() << QStringLiteral("actions: %1").arg(kinds.join(QStringLiteral(", ")));
    qInfo().noquote()
        << QStringLiteral(
               "user edits %1 (emptied %2, clamped %3, invalid with message %4 in "
               "%12 ms), keystrokes that changed no text %5, clicks into a box first %6; "
               "scroll bar changes %7, repaints %8, actions leaving a text as "
               "typed %9, copies %10, most change signals in one action %11")
               .arg(stats.edits)
               .arg(stats.emptied)
               .arg(stats.clamped)
               .arg(stats.invalidEntries)
               .arg(stats.refusedKeys)
               .arg(stats.redirectedClicks)
               .arg(stats.barChanges)
               .arg(stats.paints)
               .arg(stats.standingTexts)
               .arg(stats.copies)
               .arg(stats.maxChanges)
               .arg(stats.invalidUs / 1000);
    // Comes after the totals are printed, so they are in the log for a failed session too. QFAIL
    // leaves the function.
    if (o.failedAt)
        QFAIL(qPrintable(reportFailure(seed, actions, o, {}, budgetMs)));
    // The session must have reached what it is about.
    if (count >= 5000) {
        // Zero in any of these would mean that the session passed without exercising that
        // behaviour.
        QVERIFY(stats.invalidEntries > 0);
        QVERIFY(stats.emptied > 0);
        QVERIFY(stats.clamped > 0);
        QVERIFY(stats.standingTexts > 0);
        QVERIFY(stats.copies > 0);
    }
}

// Supplies the application object that the windows, the clipboard and the focus tracking need. The
// moc output is included afterwards because the test class is defined in this source file.
QTEST_MAIN(tst_RandomUse)
#include "tst_randomuse.moc"
