#include "ChannelText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace tintwave {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t digitsFrom(std::string_view text, std::size_t at)
{
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

// The value of a scanned number. from_chars reads the C locale's notation and rounds correctly,
// so equal digit strings give equal doubles however many digits they carry.
double toDouble(const NumberText &number)
{
    const char *first = number.digits.data();
    const char *last = first + number.digits.size();
    double value = 0;
    const auto result = std::from_chars(first, last, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too large when a whole digit is not zero, otherwise too small to tell from zero.
        value = number.whole.find_first_not_of('0') != std::string_view::npos
            ? std::numeric_limits<double>::infinity()
            : 0.0;
    } else if (result.ec != std::errc() || result.ptr != last) {
        value = 0; // cannot happen for a scanned number; keep the result defined anyway
    }
    return number.negative ? -value : value;
}

} // namespace

NumberText scanLeadingNumber(std::string_view text)
{
    NumberText number;
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at]))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const std::size_t start = at;
    const std::size_t wholeEnd = digitsFrom(text, at);
    std::string_view whole = text.substr(at, wholeEnd - at);
    std::string_view fraction;
    std::size_t end = wholeEnd;
    if (wholeEnd < text.size() && text[wholeEnd] == '.') {
        const std::size_t fractionEnd = digitsFrom(text, wholeEnd + 1);
        fraction = text.substr(wholeEnd + 1, fractionEnd - wholeEnd - 1);
        // A point belongs to the number only next to a digit: "7." and ".5", never ".".
        if (!whole.empty() || !fraction.empty())
            end = fractionEnd;
    }
    if (whole.empty() && fraction.empty())
        return number;
    number.negative = negative;
    number.whole = whole;
    number.fraction = fraction;
    number.digits = text.substr(start, end - start);
    number.end = end;
    return number;
}

ChannelNumber parseChannelText(std::string_view text)
{
    if (text.empty())
        return {ChannelNumber::Empty, 0};
    const NumberText number = scanLeadingNumber(text);
    if (!number.found())
        return {ChannelNumber::Invalid, 0};
    for (std::size_t at = number.end; at < text.size(); ++at) {
        if (!isBlank(text[at]))
            return {ChannelNumber::Invalid, 0};
    }
    return {ChannelNumber::Number, toDouble(number)};
}

double leadingNumber(std::string_view text)
{
    const NumberText number = scanLeadingNumber(text);
    return number.found() ? toDouble(number) : 0.0;
}

} // namespace tintwave
