// libFuzzer target: any byte string through the channel-text reader, the code line and the text
// box's change handling, each judged by a reading of its own written here from the grammar of a
// channel text (below), not with the program's reader. Every check that fails traps, so the
// fuzzer reports it as a crash.
#include "ChannelControls.h"
#include "ChannelModel.h"
#include "ChannelText.h"
#include "CodeLine.h"

#include <array>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace tintwave;

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// ---- The grammar, read independently --------------------------------------------------------
//
// A channel text is a number when, apart from leading and trailing blanks, it is an optional sign
// followed by digits with at most one decimal point, at least one digit in all. Nothing else is a
// number: no exponent, no hexadecimal prefix, no "nan" or "inf", no thousands separator, and the
// point is always '.'. An empty text is not a number but a case of its own.
//
// A blank is the space. The program's reader also takes a tab for a blank (a tab cannot be typed
// into a box, since the key moves the focus, but a paste can bring one); the reading here follows
// it in that one point, so that the two are compared on everything else.
constexpr std::string_view Blanks = " \t";

bool isBlank(char c)
{
    return Blanks.find(c) != std::string_view::npos;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A number as the grammar writes it, reduced to its exact decimal value: whole digits without
// leading zeros, fraction digits without trailing zeros. Zero has both empty.
struct Decimal
{
    bool negative = false; // a '-' sign was written; -0 is zero all the same
    std::string whole;
    std::string fraction;

    bool isZero() const { return whole.empty() && fraction.empty(); }
};

struct Reading
{
    enum Kind { Empty, Number, Invalid };
    Kind kind = Invalid;
    Decimal number; // for Number only
};

// Reads "[sign] digits [. digits]" (at least one digit) from text at `at`, as far as it goes.
// Returns the offset past it, or npos (and leaves `number` alone) when no digit comes.
std::size_t readNumber(std::string_view text, std::size_t at, Decimal &number)
{
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    std::string whole;
    while (at < text.size() && isDigit(text[at]))
        whole += text[at++];
    std::string fraction;
    if (at < text.size() && text[at] == '.') {
        std::size_t after = at + 1;
        while (after < text.size() && isDigit(text[after]))
            fraction += text[after++];
        if (!whole.empty() || !fraction.empty())
            at = after;
    }
    if (whole.empty() && fraction.empty())
        return std::string_view::npos;
    const std::size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? std::string() : whole.substr(firstNonZero);
    const std::size_t lastNonZero = fraction.find_last_not_of('0');
    fraction
        = lastNonZero == std::string::npos ? std::string() : fraction.substr(0, lastNonZero + 1);
    number = Decimal {negative, whole, fraction};
    return at;
}

// The whole text by the grammar.
Reading readText(std::string_view text)
{
    if (text.empty())
        return {Reading::Empty, {}};
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1]))
        --last;
    Reading reading;
    if (readNumber(text.substr(0, last), first, reading.number) != last)
        return {Reading::Invalid, {}};
    reading.kind = Reading::Number;
    return reading;
}

// The number a text begins with, after leading blanks: the longest start of what follows that the
// grammar reads as a number; zero when none ("12ab" is 12, "1.2.3" is 1.2, "1e2" is 1, "ab" is 0).
Decimal leadingOf(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    Decimal number;
    readNumber(text, at, number);
    return number;
}

// ---- What the program must make of a reading ------------------------------------------------

// The double nearest to the decimal, as the C library's strtod reads it (correctly rounded); huge
// values are infinite. Values too small for a normal double come back flagged: the program may
// then give zero or any such tiny value.
struct Nearest
{
    double value = 0;
    bool tiny = false;
};

Nearest nearestDouble(const Decimal &number)
{
    std::string spelled = number.negative ? "-" : "";
    spelled += number.whole.empty() ? "0" : number.whole;
    if (!number.fraction.empty())
        spelled += "." + number.fraction;
    errno = 0;
    char *end = nullptr;
    const double value = std::strtod(spelled.c_str(), &end);
    check(end == spelled.c_str() + spelled.size());
    return {value, errno == ERANGE && std::fabs(value) < DBL_MIN};
}

bool sameValue(double value, const Decimal &number)
{
    const Nearest nearest = nearestDouble(number);
    if (nearest.tiny)
        return std::fabs(value) < DBL_MIN && !std::isnan(value);
    return value == nearest.value;
}

bool belowZero(const Decimal &number)
{
    return number.negative && !number.isZero();
}

bool aboveMaximum(const Decimal &number) // above 255
{
    if (number.negative)
        return false;
    if (number.whole.size() > 3)
        return true;
    const int whole = number.whole.empty() ? 0 : std::stoi(number.whole);
    return whole > 255 || (whole == 255 && !number.fraction.empty());
}

// Nearest whole number, an exact half to the even neighbour, for a number 0 to 255.
int roundedChannel(const Decimal &number)
{
    const int whole = number.whole.empty() ? 0 : std::stoi(number.whole);
    if (number.fraction.empty())
        return whole;
    const char first = number.fraction[0];
    if (first > '5' || (first == '5' && number.fraction.size() > 1))
        return whole + 1;
    if (first < '5')
        return whole;
    return whole % 2 == 0 ? whole : whole + 1; // exactly a half
}

// The code line writes a number as a blank (zero or positive) or a minus sign (negative), then its
// digits with no leading zeros and, when it has a fraction, a point and the fraction. Zero is " 0",
// whatever sign was typed. Whether a fraction below one keeps its "0" before the point is not
// fixed, so both spellings pass.
bool isCodeNumberOf(std::string_view piece, const Decimal &number)
{
    if (number.isZero())
        return piece == " 0";
    const std::string sign = number.negative ? "-" : " ";
    const std::string fraction = number.fraction.empty() ? "" : "." + number.fraction;
    if (!number.whole.empty())
        return piece == sign + number.whole + fraction;
    return piece == sign + "0" + fraction || piece == sign + fraction;
}

// ---- The checks ------------------------------------------------------------------------------

std::vector<std::string_view> lines(std::string_view data)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = data.find('\n', start);
        parts.push_back(data.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The program's reader, its leading number and the code line's number against the grammar.
void checkText(std::string_view text)
{
    const Reading expected = readText(text);
    const ChannelNumber number = parseChannelText(text);
    switch (expected.kind) {
    case Reading::Empty:
        check(number.kind == ChannelNumber::Empty);
        break;
    case Reading::Invalid:
        check(number.kind == ChannelNumber::Invalid);
        break;
    case Reading::Number:
        check(number.kind == ChannelNumber::Number);
        check(sameValue(number.value, expected.number));
        break;
    }

    const Decimal leading = leadingOf(text);
    check(sameValue(leadingNumber(text), leading));
    check(isCodeNumberOf(formatCodeText(text), leading));
}

void checkCodeLine(const std::vector<std::string_view> &parts, std::uint8_t settings)
{
    std::array<std::string, 6> texts;
    for (std::size_t i = 0; i < texts.size() && i < parts.size(); ++i)
        texts[i] = std::string(parts[i]);
    const int orientation = (settings & 1) ? 1 : -1;
    const int effect = (settings & 2) ? 1 : -1;
    const std::string line = codeLine(texts, orientation, effect);

    // "Tintwave FormName," then the eight numbers with a comma between each two, then one
    // carriage return. No number holds a comma, so the commas split the line.
    constexpr std::string_view Prefix = "Tintwave FormName,";
    check(line.compare(0, Prefix.size(), Prefix) == 0);
    check(line.size() > Prefix.size() && line.back() == '\r');
    const std::string_view numbers
        = std::string_view(line).substr(Prefix.size(), line.size() - Prefix.size() - 1);
    check(numbers.find_first_of("\r\n") == std::string_view::npos);
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = numbers.find(',', start);
        pieces.push_back(
            numbers.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    check(pieces.size() == 8);
    for (std::size_t i = 0; i < 6; ++i)
        check(isCodeNumberOf(pieces[i], leadingOf(texts[i])));
    check(pieces[6] == (orientation == 1 ? " 1" : "-1"));
    check(pieces[7] == (effect == 1 ? " 1" : "-1"));
}

// A 3-character text box over a scroll bar, fed one typed entry after another, each judged by
// the grammar: empty gives 0 with the 0 selected; not a number gives 0 and one message; below 0
// gives 0, above 255 gives 255; otherwise the scroll bar takes the number rounded half to even
// and the text stays as typed (with echoValue, a value that changed is written back as digits).
void checkEditor(const std::vector<std::string_view> &parts, bool echoValue)
{
    test::ChannelModel model(130, "130");
    model.echoValue = echoValue;
    for (std::string_view part : parts) {
        const std::string typed(part.substr(0, 3));
        const std::string textBefore = model.text();
        const int valueBefore = model.value();
        const int valueChangesBefore = model.valueChanges;
        const int messagesBefore = model.messages;
        model.maxDepth = 0;
        model.type(typed);

        check(!model.runaway && !model.outOfRange);
        check(model.depth == 0 && model.maxDepth <= 2);
        const std::string text = model.text();
        const int value = model.value();
        const int messages = model.messages - messagesBefore;
        check(model.valueChanges - valueChangesBefore == (value != valueBefore ? 1 : 0));

        const Reading entered = readText(typed);
        std::string wantText = typed;
        int wantValue = valueBefore;
        int wantMessages = 0;
        if (typed == textBefore) {
            wantText = textBefore; // the text did not change: nothing runs
        } else if (entered.kind == Reading::Empty) {
            wantText = "0";
            wantValue = 0;
            check(model.wholeTextSelected());
        } else if (entered.kind == Reading::Invalid) {
            wantText = "0";
            wantValue = 0;
            wantMessages = 1;
        } else if (belowZero(entered.number)) {
            wantText = "0";
            wantValue = 0;
        } else if (aboveMaximum(entered.number)) {
            wantText = "255";
            wantValue = 255;
        } else {
            wantValue = roundedChannel(entered.number);
            if (echoValue && wantValue != valueBefore)
                wantText = std::to_string(wantValue);
        }
        check(text == wantText);
        check(value == wantValue);
        check(messages == wantMessages);

        // Whatever came before, the box now shows a number 0 to 255 that rounds to its value.
        const Reading shown = readText(text);
        check(shown.kind == Reading::Number);
        check(!belowZero(shown.number) && !aboveMaximum(shown.number));
        check(roundedChannel(shown.number) == value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char *>(data), size);
    checkText(input);
    const std::vector<std::string_view> parts = lines(input);
    for (std::string_view part : parts)
        checkText(part);
    checkCodeLine(parts, size == 0 ? 0 : data[size - 1]);
    checkEditor(parts, false);
    checkEditor(parts, true);
    return 0;
}
