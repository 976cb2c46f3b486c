// The vocabulary of the random-use session: the user actions, how they are drawn from a seed,
// how they read in a report, and the delta debugging that cuts a failing list down. No widgets
// here; the session itself (tst_randomuse.cpp) runs the actions on the real main window.
#pragma once

#include <QElapsedTimer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "BlendOracle.h"
#include "ExpectedTables.h"

namespace tintwave::testing::randomuse {

// The blends and colours the commands must produce: ExpectedFavorites and ExpectedWells, the
// tests' own tables.

// ---- The model's own reading of a channel text, and of the numbers of the code line ----------

// A channel text as the user typed it, read by the rule of the channel editors: apart from
// leading and trailing blanks (space or tab), an optional sign followed by ASCII digits with at
// most one decimal point, at least one digit in all. An empty text is Empty; anything else that
// breaks the rule is NotANumber.
struct TypedText
{
    enum Kind { Empty, Number, NotANumber };
    Kind kind = Empty;
    bool negative = false;
    QString whole; // digits before the point
    QString fraction; // digits after it

    // The exact value of a Number.
    oracle::Rational value() const
    {
        oracle::Rational v(0);
        for (QChar c : whole)
            v = v * oracle::Rational(10) + oracle::Rational(c.unicode() - '0');
        oracle::Rational scale(1);
        for (QChar c : fraction) {
            scale = scale / oracle::Rational(10);
            v = v + scale * oracle::Rational(c.unicode() - '0');
        }
        return negative ? -v : v;
    }

    // The channel the text gives: below 0 is 0, above 255 is 255, otherwise the nearest whole
    // number, an exact half to the even one.
    int channel() const
    {
        const oracle::Rational v = value();
        if (v < oracle::Rational(0))
            return 0;
        if (v > oracle::Rational(255))
            return 255;
        return int(oracle::roundHalfEven(v));
    }

    // The number as the code line writes it: one blank before a value of zero or more, a minus
    // before a negative one, no leading zeros, the fraction kept without its trailing zeros.
    QString lineNumber() const
    {
        QString digits = whole;
        while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
            digits.remove(0, 1);
        if (digits.isEmpty())
            digits = QStringLiteral("0");
        QString frac = fraction;
        while (!frac.isEmpty() && frac.back() == QLatin1Char('0'))
            frac.chop(1);
        if (!frac.isEmpty())
            digits += QLatin1Char('.') + frac;
        const bool zero = value() == oracle::Rational(0);
        return (negative && !zero ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
    }
};

inline TypedText readTyped(const QString &text)
{
    TypedText t;
    if (text.isEmpty())
        return t;
    t.kind = TypedText::NotANumber;
    const auto blank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t');
    };
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && blank(text[from]))
        ++from;
    while (to > from && blank(text[to - 1]))
        --to;
    if (from < to && (text[from] == QLatin1Char('+') || text[from] == QLatin1Char('-'))) {
        t.negative = text[from] == QLatin1Char('-');
        ++from;
    }
    bool point = false;
    for (qsizetype i = from; i < to; ++i) {
        const char16_t c = text[i].unicode();
        if (c == '.' && !point)
            point = true;
        else if (c >= '0' && c <= '9')
            (point ? t.fraction : t.whole) += QChar(c);
        else
            return t;
    }
    if (t.whole.isEmpty() && t.fraction.isEmpty())
        return t;
    t.kind = TypedText::Number;
    return t;
}

inline const char *const BoxNames[6]
    = {"Rnum(0)", "Gnum(0)", "Bnum(0)", "Rnum(1)", "Gnum(1)", "Bnum(1)"};
inline const char *const BarNames[6]
    = {"SRed(0)", "SGreen(0)", "SBlue(0)", "SRed(1)", "SGreen(1)", "SBlue(1)"};
inline const char *const OptionNames[4] = {"optVert", "optHori", "optLinear", "optMirror"};

// ---- Actions --------------------------------------------------------------------------------

enum class Kind {
    // Keyboard, into the focused text box; when no channel text box has the focus, the box
    // `target` is clicked first, as a user would.
    Type, // one character (text), sent as a key press with that text
    Key, // a key with modifiers: Backspace, Delete, Home, End, arrows, Enter, Ctrl+A, Ctrl+Z ...
    Paste, // text goes on the clipboard, then Ctrl+V
    // Keyboard, to whatever has the focus.
    Tab,
    BackTab,
    // Mouse and commands.
    ClickBox, // click text box `target` at fraction `where` of its width
    ScrollArrow, // click the left (number 0) or right (number 1) arrow of scroll bar `target`
    ScrollTrack, // click scroll bar `target` at fraction `where` of its width
    Drag, // setSliderDown(true), setSliderPosition(number), setSliderDown(false)
    MouseDrag, // press on the thumb, move to fraction `where` of the width, release
    Well, // click well `target`
    Top,
    Bot,
    Option, // click option button `target` (OptionNames)
    Favorite, // trigger favourite `target`
    Reverse,
    Randomize, // click Randomize; the generator hands out `draws`
    Copy, // File / Copy to Clipboard
    Hide, // click Hide; come back by the mini window's button (number 0) or its close box (1)
    Sample, // click Sample, resize it to each of `sizes`, Close by the menu (number 0) or Alt+C (1)
    Message, // Help item or About (`target`, MessageNames), closed with Enter (number 0) or Escape
    Alt, // press Alt with key `number`, an access letter or not; Randomize's draws in `draws`
};

struct Action
{
    Kind kind = Kind::Type;
    int target = 0;
    int number = 0; // Key: the Qt key code; Drag: the slider position; ScrollArrow: side
    int modifiers = 0; // Key: Qt::KeyboardModifiers
    double where = 0.5;
    QString text;
    std::array<double, 6> draws {};
    std::vector<QSize> sizes; // Sample: the sizes the window is given, one after the other
};

inline bool isKeyboardIntoBox(Kind k)
{
    return k == Kind::Type || k == Kind::Key || k == Kind::Paste;
}

inline bool isCommand(Kind k)
{
    return k == Kind::Well || k == Kind::Favorite || k == Kind::Reverse || k == Kind::Randomize
        || k == Kind::Option || k == Kind::Copy || k == Kind::Top || k == Kind::Bot
        || k == Kind::Hide || k == Kind::Sample || k == Kind::Message || k == Kind::Alt;
}

inline const char *const MessageNames[3]
    = {"Help / Copy The Code", "Help / General Information", "About"};

// The main window's access letters outside its menus, and the command each stands for; the
// menus' letters (F, A, H) open a menu and are not among them.
struct AccessLetter
{
    char letter;
    Kind kind; // the command the letter runs
    int target; // Option: the option button (OptionNames)
};
inline constexpr AccessLetter AccessLetters[] = {
    {'T', Kind::Top, 0},     {'B', Kind::Bot, 0},       {'V', Kind::Option, 0},
    {'O', Kind::Option, 1},  {'L', Kind::Option, 2},    {'M', Kind::Option, 3},
    {'E', Kind::Reverse, 0}, {'R', Kind::Randomize, 0}, {'D', Kind::Hide, 0},
    {'S', Kind::Sample, 0},  {'U', Kind::Message, 2},
};
// Keys that are no access letter of the main window: with Alt they must do nothing at all.
inline constexpr char OtherAltKeys[] = "CGIJKNPQWXYZ0123456789";

inline const AccessLetter *accessLetter(int key)
{
    for (const AccessLetter &a : AccessLetters)
        if (key == Qt::Key_A + (a.letter - 'A'))
            return &a;
    return nullptr;
}

inline int keyOf(char c)
{
    return c >= '0' && c <= '9' ? Qt::Key_0 + (c - '0') : Qt::Key_A + (c - 'A');
}

// A text as a C-like literal: printable ASCII as is, everything else escaped.
inline QString literal(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '"' || u == '\\')
            out += QLatin1Char('\\') + ch;
        else if (u >= 0x20 && u < 0x7f)
            out += ch;
        else if (u == '\t')
            out += QStringLiteral("\\t");
        else if (u == '\r')
            out += QStringLiteral("\\r");
        else if (u == '\n')
            out += QStringLiteral("\\n");
        else if (u < 0x100)
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
    }
    return out + QLatin1Char('"');
}

inline QString keyName(int key, int modifiers)
{
    QString name;
    if (modifiers & Qt::ControlModifier)
        name += QStringLiteral("Ctrl+");
    if (modifiers & Qt::ShiftModifier)
        name += QStringLiteral("Shift+");
    switch (key) {
    case Qt::Key_Backspace:
        return name + QStringLiteral("Backspace");
    case Qt::Key_Delete:
        return name + QStringLiteral("Delete");
    case Qt::Key_Home:
        return name + QStringLiteral("Home");
    case Qt::Key_End:
        return name + QStringLiteral("End");
    case Qt::Key_Left:
        return name + QStringLiteral("Left");
    case Qt::Key_Right:
        return name + QStringLiteral("Right");
    case Qt::Key_Return:
        return name + QStringLiteral("Return");
    case Qt::Key_Enter:
        return name + QStringLiteral("Enter (keypad)");
    case Qt::Key_Insert:
        return name + QStringLiteral("Insert");
    default:
        break;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return name + QChar(char16_t('A' + (key - Qt::Key_A)));
    return name + QStringLiteral("key 0x%1").arg(key, 0, 16);
}

inline QString describe(const Action &a)
{
    const QString orClick = isKeyboardIntoBox(a.kind)
        ? QStringLiteral(" [clicking %1 first if no channel box has the focus]")
              .arg(QLatin1String(BoxNames[a.target]))
        : QString();
    switch (a.kind) {
    case Kind::Type:
        return QStringLiteral("type %1").arg(literal(a.text)) + orClick;
    case Kind::Key:
        return QStringLiteral("press %1").arg(keyName(a.number, a.modifiers)) + orClick;
    case Kind::Paste:
        return QStringLiteral("put %1 on the clipboard, press Ctrl+V").arg(literal(a.text))
            + orClick;
    case Kind::Tab:
        return QStringLiteral("press Tab");
    case Kind::BackTab:
        return QStringLiteral("press Shift+Tab");
    case Kind::ClickBox:
        return QStringLiteral("click %1 at %2% of its width")
            .arg(QLatin1String(BoxNames[a.target]))
            .arg(int(a.where * 100));
    case Kind::ScrollArrow:
        return QStringLiteral("click the %1 arrow of %2")
            .arg(a.number ? QStringLiteral("right") : QStringLiteral("left"),
                 QLatin1String(BarNames[a.target]));
    case Kind::ScrollTrack:
        return QStringLiteral("click %1 at %2% of its width")
            .arg(QLatin1String(BarNames[a.target]))
            .arg(int(a.where * 100));
    case Kind::Drag:
        return QStringLiteral("drag %1 to %2 (setSliderDown, setSliderPosition, release)")
            .arg(QLatin1String(BarNames[a.target]))
            .arg(a.number);
    case Kind::MouseDrag:
        return QStringLiteral("mouse-drag the thumb of %1 to %2% of its width")
            .arg(QLatin1String(BarNames[a.target]))
            .arg(int(a.where * 100));
    case Kind::Well:
        return QStringLiteral("click well PR1(%1) (applies %2, %3, %4)")
            .arg(a.target)
            .arg(ExpectedWells[std::size_t(a.target)].applied[0])
            .arg(ExpectedWells[std::size_t(a.target)].applied[1])
            .arg(ExpectedWells[std::size_t(a.target)].applied[2]);
    case Kind::Top:
        return QStringLiteral("click Top");
    case Kind::Bot:
        return QStringLiteral("click Bot");
    case Kind::Option:
        return QStringLiteral("click %1").arg(QLatin1String(OptionNames[a.target]));
    case Kind::Favorite:
        return QStringLiteral("trigger favourite mnu%1").arg(a.target + 1);
    case Kind::Reverse:
        return QStringLiteral("click Reverse");
    case Kind::Randomize: {
        QStringList r;
        for (double d : a.draws)
            r << QString::number(d, 'g', 17);
        return QStringLiteral("click Randomize (generator gives %1)")
            .arg(r.join(QStringLiteral(", ")));
    }
    case Kind::Copy:
        return QStringLiteral("File / Copy to Clipboard");
    case Kind::Hide:
        return QStringLiteral("click Hide, then come back by %1")
            .arg(a.number ? QStringLiteral("the mini window's close box")
                          : QStringLiteral("its button"));
    case Kind::Sample: {
        QStringList sizes;
        for (const QSize &size : a.sizes)
            sizes << QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
        return QStringLiteral("click Sample, resize it to %1, then %2")
            .arg(sizes.isEmpty() ? QStringLiteral("nothing") : sizes.join(QStringLiteral(", ")),
                 a.number ? QStringLiteral("Alt+C") : QStringLiteral("Close"));
    }
    case Kind::Message:
        return QStringLiteral("%1, closed with %2")
            .arg(QLatin1String(MessageNames[a.target]),
                 a.number ? QStringLiteral("Escape") : QStringLiteral("Enter"));
    case Kind::Alt: {
        const QString key = a.number >= Qt::Key_0 && a.number <= Qt::Key_9
            ? QString(QChar(char16_t('0' + (a.number - Qt::Key_0))))
            : QString(QChar(char16_t('A' + (a.number - Qt::Key_A))));
        QString what = QStringLiteral(" (no access letter)");
        if (accessLetter(a.number)) {
            what = QStringLiteral(" (an access letter)");
            if (accessLetter(a.number)->kind == Kind::Randomize) {
                QStringList r;
                for (double d : a.draws)
                    r << QString::number(d, 'g', 17);
                what = QStringLiteral(" (Randomize; the generator gives %1)")
                           .arg(r.join(QStringLiteral(", ")));
            }
        }
        return QStringLiteral("press Alt+%1").arg(key) + what;
    }
    }
    return QStringLiteral("?");
}

// ---- Drawing actions from a seed --------------------------------------------------------------

class ActionSource
{
public:
    explicit ActionSource(std::uint64_t seed) : m_engine(seed) { }

    std::vector<Action> take(int count)
    {
        std::vector<Action> actions;
        actions.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i)
            actions.push_back(next());
        return actions;
    }

    Action next()
    {
        // Weights per thousand, roughly how a user spends the session.
        struct Weighted
        {
            int weight;
            Kind kind;
        };
        static constexpr Weighted weights[] = {
            {300, Kind::Type},       {180, Kind::Key},        {35, Kind::Paste},
            {15, Kind::Tab},         {10, Kind::BackTab},     {40, Kind::ClickBox},
            {70, Kind::ScrollArrow}, {40, Kind::ScrollTrack}, {25, Kind::Drag},
            {15, Kind::MouseDrag},   {40, Kind::Well},        {12, Kind::Top},
            {12, Kind::Bot},         {30, Kind::Option},      {20, Kind::Favorite},
            {12, Kind::Reverse},     {12, Kind::Randomize},   {20, Kind::Copy},
            {5, Kind::Hide},         {4, Kind::Sample},       {4, Kind::Message},
            {5, Kind::Alt},
        };
        int total = 0;
        for (const auto &w : weights)
            total += w.weight;
        int pick = uniform(0, total - 1);
        Action a;
        for (const auto &w : weights) {
            if (pick < w.weight) {
                a.kind = w.kind;
                break;
            }
            pick -= w.weight;
        }
        switch (a.kind) {
        case Kind::Type:
            a.target = uniform(0, 5);
            a.text = typedCharacter();
            break;
        case Kind::Key:
            a.target = uniform(0, 5);
            pickKey(a);
            break;
        case Kind::Paste:
            a.target = uniform(0, 5);
            a.text = pastedText();
            break;
        case Kind::ClickBox:
            a.target = uniform(0, 5);
            a.where = real(0.05, 0.95);
            break;
        case Kind::ScrollArrow:
            a.target = uniform(0, 5);
            a.number = uniform(0, 1);
            break;
        case Kind::ScrollTrack:
            a.target = uniform(0, 5);
            a.where = real(0.0, 1.0);
            break;
        case Kind::Drag:
            a.target = uniform(0, 5);
            a.number = chance(0.1) ? uniform(-40, 300) : uniform(0, 255);
            break;
        case Kind::MouseDrag:
            a.target = uniform(0, 5);
            a.where = real(-0.3, 1.3);
            break;
        case Kind::Well:
            a.target = uniform(0, 47);
            break;
        case Kind::Option:
            a.target = uniform(0, 3);
            break;
        case Kind::Favorite:
            a.target = uniform(0, 7);
            break;
        case Kind::Randomize:
            for (double &d : a.draws)
                d = draw();
            break;
        case Kind::Hide:
            a.number = uniform(0, 1);
            break;
        case Kind::Sample: {
            a.number = uniform(0, 1);
            const int resizes = uniform(0, 3);
            for (int i = 0; i < resizes; ++i)
                a.sizes.push_back(QSize(uniform(40, 900), uniform(20, 600)));
            break;
        }
        case Kind::Message:
            a.target = uniform(0, 2);
            a.number = uniform(0, 1);
            break;
        case Kind::Alt:
            if (chance(0.6)) {
                a.number
                    = keyOf(AccessLetters[uniform(0, int(std::size(AccessLetters)) - 1)].letter);
                for (double &d : a.draws)
                    d = draw();
            } else {
                a.number = keyOf(OtherAltKeys[uniform(0, int(std::size(OtherAltKeys)) - 2)]);
            }
            break;
        default:
            break;
        }
        return a;
    }

private:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_engine); }
    double real(double lo, double hi)
    {
        return std::uniform_real_distribution<double>(lo, hi)(m_engine);
    }
    bool chance(double p) { return real(0, 1) < p; }

    // Numbers 0 <= r < 1 for Randomize, with the edges and exact halves well represented.
    double draw()
    {
        const int p = uniform(0, 99);
        if (p < 5)
            return 0.0;
        if (p < 10)
            return std::nextafter(1.0, 0.0);
        if (p < 20)
            return (uniform(0, 254) + 0.5) / 255.0;
        return real(0.0, 1.0);
    }

    QString typedCharacter()
    {
        static const char16_t unicode[] = {
            0x00e9, // e acute
            0x00df, // sharp s
            0x00a0, // no-break space
            0x00bd, // one half
            0x00b2, // superscript two
            0x0663, // Arabic-Indic digit three
            0x0967, // Devanagari digit one
            0xff17, // fullwidth digit seven
            0x2212, // minus sign
            0x2007, // figure space
            0x200b, // zero-width space
            0x0301, // combining acute accent
            0x20ac, // euro sign
            0x4e2d, // a CJK ideograph
            0x066b, // Arabic decimal separator
            0x00b7, // middle dot
        };
        // Per thousand. A character that makes the text no number costs a message box and a
        // hidden and shown window, the slowest thing here: common enough, not dominant.
        const int p = uniform(0, 999);
        if (p < 797)
            return QString(QChar(char16_t('0' + uniform(0, 9))));
        if (p < 827)
            return QStringLiteral(".");
        if (p < 847)
            return QStringLiteral("-");
        if (p < 855)
            return QStringLiteral("+");
        if (p < 875)
            return QStringLiteral(" ");
        if (p < 900) {
            static const char letters[] = "aeinxEINXfzAZ";
            return QString(QChar(char16_t(letters[uniform(0, int(sizeof letters) - 2)])));
        }
        if (p < 910) {
            static const char punctuation[] = ",/*#()_=;:'\"!?%$&@~^<>[]{}|\\`";
            return QString(QChar(char16_t(punctuation[uniform(0, int(sizeof punctuation) - 2)])));
        }
        if (p < 950) {
            // A control character as the text of a key press.
            const int c = uniform(0, 32);
            return QString(QChar(char16_t(c == 32 ? 0x7f : c == 0 ? 1 : c)));
        }
        if (p < 955)
            return QString::fromUtf16(u"\U0001F600"); // outside the basic plane: two UTF-16 units
        return QString(QChar(unicode[uniform(0, int(std::size(unicode)) - 1)]));
    }

    void pickKey(Action &a)
    {
        struct Weighted
        {
            int weight;
            int key;
            int modifiers;
        };
        static constexpr Weighted keys[] = {
            {50, Qt::Key_Backspace, 0},
            {25, Qt::Key_Delete, 0},
            {10, Qt::Key_Home, 0},
            {10, Qt::Key_End, 0},
            {8, Qt::Key_Left, 0},
            {8, Qt::Key_Right, 0},
            {5, Qt::Key_Home, Qt::ShiftModifier},
            {5, Qt::Key_End, Qt::ShiftModifier},
            {5, Qt::Key_Left, Qt::ShiftModifier},
            {35, Qt::Key_Return, 0},
            {5, Qt::Key_Enter, 0},
            {20, Qt::Key_A, Qt::ControlModifier}, // select all
            {6, Qt::Key_Z, Qt::ControlModifier}, // undo
            {3, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}, // redo
            {3, Qt::Key_Y, Qt::ControlModifier}, // redo
            {5, Qt::Key_X, Qt::ControlModifier}, // cut
            {3, Qt::Key_C, Qt::ControlModifier}, // copy the selection
            {3, Qt::Key_K, Qt::ControlModifier}, // delete to the end
            {3, Qt::Key_Backspace, Qt::ControlModifier}, // delete a word back
            {2, Qt::Key_Delete, Qt::ControlModifier}, // delete a word on
            {2, Qt::Key_Insert, Qt::ShiftModifier}, // paste
            {2, Qt::Key_Delete, Qt::ShiftModifier}, // cut
            {2, Qt::Key_U, Qt::ControlModifier},
            {2, Qt::Key_H, Qt::ControlModifier},
        };
        int total = 0;
        for (const auto &k : keys)
            total += k.weight;
        int pick = uniform(0, total - 1);
        for (const auto &k : keys) {
            if (pick < k.weight) {
                a.number = k.key;
                a.modifiers = k.modifiers;
                return;
            }
            pick -= k.weight;
        }
    }

    QString pastedText()
    {
        const int p = uniform(0, 99);
        QString s;
        if (p < 5)
            return s; // an empty clipboard
        if (p < 65) {
            // Something that looks like a number: blanks, a sign, digits, a point.
            if (chance(0.2))
                s += chance(0.5) ? QStringLiteral(" ") : QStringLiteral("\t");
            if (chance(0.2))
                s += chance(0.6) ? QStringLiteral("-") : QStringLiteral("+");
            const int digits = uniform(0, 4);
            for (int i = 0; i < digits; ++i)
                s += QChar(char16_t('0' + uniform(0, 9)));
            if (chance(0.3)) {
                s += QLatin1Char('.');
                const int fraction = uniform(0, 2);
                for (int i = 0; i < fraction; ++i)
                    s += QChar(char16_t('0' + uniform(0, 9)));
            }
            if (chance(0.15))
                s += QStringLiteral(" ");
            return s;
        }
        // A long string of anything.
        const int length = uniform(1, 60);
        for (int i = 0; i < length; ++i) {
            const int q = uniform(0, 99);
            if (q < 40)
                s += QChar(char16_t('0' + uniform(0, 9)));
            else if (q < 45)
                s += QStringLiteral("\n");
            else if (q < 50)
                s += QStringLiteral("\t");
            else if (q < 90)
                s += QChar(char16_t(uniform(0x20, 0x7e)));
            else
                s += typedCharacter();
        }
        return s;
    }

    std::mt19937_64 m_engine;
};

// ---- Delta debugging --------------------------------------------------------------------------

// What a replay of a list of actions ended with: the index of the action after which a check
// failed (or nullopt), and which check it was.
struct Outcome
{
    std::optional<int> failedAt;
    QString check;
    QString message;
};

using Replay = std::function<Outcome(const std::vector<Action> &)>;

// Cuts `actions`, whose replay fails with check `check`, to a shorter list that still fails with
// the same check, within `budgetMs`: first the shortest failing tail (the start state plus the
// last few actions often suffices), then complements of ever smaller chunks down to single
// actions (ddmin), so that a list shrunk to the end has no action it could do without. Every
// accepted candidate is also cut after its own failing action.
inline std::vector<Action> shrink(std::vector<Action> actions, const QString &check,
                                  const Replay &replay, qint64 budgetMs, int *replays = nullptr)
{
    QElapsedTimer clock;
    clock.start();
    int count = 0;
    auto fails = [&](std::vector<Action> &candidate) {
        ++count;
        const Outcome o = replay(candidate);
        if (!o.failedAt || o.check != check)
            return false;
        candidate.resize(std::size_t(*o.failedAt) + 1);
        return true;
    };
    auto timeLeft = [&] {
        return clock.elapsed() < budgetMs;
    };

    // Tails: the last 1, 2, 4, ... actions on a fresh window.
    for (std::size_t tail = 1; tail < actions.size() && timeLeft(); tail *= 2) {
        std::vector<Action> candidate(actions.end() - std::ptrdiff_t(tail), actions.end());
        if (fails(candidate)) {
            actions = std::move(candidate);
            break;
        }
    }

    // ddmin on complements.
    std::size_t n = 2;
    while (actions.size() >= 2 && timeLeft()) {
        const std::size_t chunk = (actions.size() + n - 1) / n;
        bool reduced = false;
        for (std::size_t start = 0; start < actions.size() && timeLeft(); start += chunk) {
            std::vector<Action> candidate(actions.begin(), actions.begin() + std::ptrdiff_t(start));
            const std::size_t end = std::min(actions.size(), start + chunk);
            candidate.insert(candidate.end(), actions.begin() + std::ptrdiff_t(end), actions.end());
            if (!candidate.empty() && fails(candidate)) {
                actions = std::move(candidate);
                n = std::max<std::size_t>(n - 1, 2);
                reduced = true;
                break;
            }
        }
        if (!reduced) {
            if (n >= actions.size())
                break;
            n = std::min(actions.size(), n * 2);
        }
    }
    if (replays)
        *replays = count;
    return actions;
}

} // namespace tintwave::testing::randomuse
