// The vocabulary of the random-use session: the user actions, how they are drawn from a seed,
// how they read in a report, and the delta debugging that cuts a failing list down. No widgets
// here; the session itself (tst_randomuse.cpp) runs the actions on the real main window.
#pragma once

#include <QElapsedTimer>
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

namespace tintwave::testing::randomuse {

// ---- The blends and colours the commands must produce (independent of the program's tables) ---

struct FavoriteBlend
{
    std::array<int, 6> channels; // top red, green, blue, bottom red, green, blue
    short orientation; // 1 horizontal, -1 vertical
    short effect; // 1 mirrored, -1 linear
};

inline constexpr std::array<FavoriteBlend, 8> FavoriteBlends {{
    {{130, 75, 0, 255, 255, 100}, -1, 1}, // Gold Bar
    {{225, 114, 162, 95, 108, 233}, -1, -1}, // Morning Ocean
    {{62, 0, 123, 245, 15, 122}, 1, 1}, // Rose Cylinder
    {{135, 0, 255, 255, 255, 163}, -1, -1}, // Sunset
    {{140, 255, 190, 0, 25, 25}, -1, -1}, // Green Meadow
    {{255, 128, 0, 255, 0, 255}, -1, -1}, // Citrus
    {{50, 50, 50, 255, 255, 255}, -1, 1}, // Metal Bar
    {{238, 253, 131, 79, 130, 19}, -1, -1}, // Lemon Lime
}};

// The colour a click on each well applies (not the colour it shows).
inline constexpr std::array<std::array<int, 3>, 48> WellApplied {{
    {255, 180, 180}, {255, 200, 150}, {255, 255, 200}, {165, 255, 165}, // 0-3
    {185, 255, 255}, {200, 200, 255}, {255, 200, 255}, {255, 255, 255}, // 4-7
    {255, 140, 140}, {255, 175, 125}, {255, 255, 100}, {80, 255, 80}, // 8-11
    {90, 255, 255},  {100, 100, 255}, {255, 100, 255}, {200, 200, 200}, // 12-15
    {255, 0, 0},     {255, 128, 0},   {255, 255, 0},   {0, 255, 0}, // 16-19
    {0, 255, 255},   {0, 0, 255},     {255, 0, 255},   {150, 150, 150}, // 20-23
    {200, 0, 0},     {180, 50, 0},    {200, 200, 0},   {0, 200, 0}, // 24-27
    {0, 200, 200},   {0, 0, 200},     {200, 0, 200},   {100, 100, 100}, // 28-31
    {150, 0, 0},     {130, 75, 0},    {150, 150, 0},   {0, 150, 0}, // 32-35
    {0, 150, 150},   {0, 0, 150},     {150, 0, 150},   {50, 50, 50}, // 36-39
    {75, 0, 0},      {50, 25, 0},     {75, 75, 0},     {0, 75, 0}, // 40-43
    {0, 75, 75},     {0, 0, 75},      {75, 0, 75},     {0, 0, 0}, // 44-47
}};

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
};

inline bool isKeyboardIntoBox(Kind k)
{
    return k == Kind::Type || k == Kind::Key || k == Kind::Paste;
}

inline bool isCommand(Kind k)
{
    return k == Kind::Well || k == Kind::Favorite || k == Kind::Reverse || k == Kind::Randomize
        || k == Kind::Option || k == Kind::Copy || k == Kind::Top || k == Kind::Bot;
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
            .arg(WellApplied[a.target][0])
            .arg(WellApplied[a.target][1])
            .arg(WellApplied[a.target][2]);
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
