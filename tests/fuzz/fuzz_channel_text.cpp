// libFuzzer target: any byte string through the channel-text reader, the code line and the text
// box's change handling. Every check that fails traps, so the fuzzer reports it as a crash.
#include "ChannelEditor.h"
#include "ChannelModel.h"
#include "ChannelText.h"
#include "CodeLine.h"
#include "Rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

// The reader, the leading number and the code-line number agree with each other.
void checkText(std::string_view text)
{
    const ChannelNumber number = parseChannelText(text);
    const double leading = leadingNumber(text);
    check(!std::isnan(leading));
    check((number.kind == ChannelNumber::Empty) == text.empty());
    if (number.kind == ChannelNumber::Number) {
        check(!std::isnan(number.value));
        check(number.value == leading);
    }

    const std::string formatted = formatCodeText(text);
    check(formatted.size() >= 2);
    check(formatted[0] == ' ' || formatted[0] == '-');
    check(formatted.find_first_not_of("0123456789.", 1) == std::string::npos);
    // The formatted number reads back as the same value, and formatting it again changes nothing.
    const ChannelNumber again = parseChannelText(formatted);
    check(again.kind == ChannelNumber::Number);
    check(again.value == leading);
    check(formatCodeText(formatted) == formatted);
    check(formatted != "-0");
}

void checkCodeLine(const std::vector<std::string_view> &parts, std::uint8_t settings)
{
    std::array<std::string, 6> texts;
    for (std::size_t i = 0; i < texts.size() && i < parts.size(); ++i)
        texts[i] = std::string(parts[i]);
    const int orientation = (settings & 1) ? 1 : -1;
    const int effect = (settings & 2) ? 1 : -1;
    const std::string line = codeLine(texts, orientation, effect);

    check(line.compare(0, CodeLinePrefix.size(), CodeLinePrefix) == 0);
    check(!line.empty() && line.back() == '\r');
    check(std::count(line.begin(), line.end(), '\r') == 1);
    check(line.find('\n') == std::string::npos);
    const std::string_view numbers = std::string_view(line).substr(
        CodeLinePrefix.size(), line.size() - CodeLinePrefix.size() - 1);
    check(std::count(numbers.begin(), numbers.end(), ',') == 7);
    std::size_t start = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t end = std::min(numbers.find(',', start), numbers.size());
        const std::string_view piece = numbers.substr(start, end - start);
        check(i < 6 ? piece == formatCodeText(texts[i])
                    : piece == (i == 6 ? formatCodeNumber(orientation) : formatCodeNumber(effect)));
        start = end + 1;
    }
}

// A 3-character text box over a scroll bar, fed one typed entry after another. After every entry
// the box shows a number 0 to 255 whose rounding is the scroll bar's value.
void checkEditor(const std::vector<std::string_view> &parts, bool echoValue)
{
    test::ChannelModel model(130, "130");
    model.echoValue = echoValue;
    for (std::string_view part : parts) {
        const std::string typed(part.substr(0, 3));
        const std::string before = model.text();
        const int valueChangesBefore = model.valueChanges;
        const int messagesBefore = model.messages;
        model.maxDepth = 0;
        model.type(typed);

        check(!model.runaway && !model.outOfRange);
        check(model.depth == 0 && model.maxDepth <= 2);
        check(model.value() >= 0 && model.value() <= 255);
        const std::string text = model.text();
        check(text.size() <= 3);
        const ChannelNumber shown = parseChannelText(text);
        check(shown.kind == ChannelNumber::Number);
        check(shown.value >= 0 && shown.value <= 255);
        check(roundHalfEven(shown.value) == model.value());
        check(model.valueChanges - valueChangesBefore <= 1);

        const bool ran = typed != before;
        const ChannelNumber entered = parseChannelText(typed);
        const int messages = model.messages - messagesBefore;
        check(messages == (ran && entered.kind == ChannelNumber::Invalid ? 1 : 0));
        if (!ran) {
            check(text == before && model.valueChanges == valueChangesBefore);
        } else if (entered.kind != ChannelNumber::Number) {
            check(text == "0" && model.value() == 0);
        } else if (entered.value < 0) {
            check(text == "0");
        } else if (entered.value > 255) {
            check(text == "255");
        } else if (!echoValue) {
            check(text == typed); // a valid text in range stays as typed
        }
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
