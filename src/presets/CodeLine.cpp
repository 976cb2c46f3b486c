#include "CodeLine.h"

#include "ChannelText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tintwave {

namespace {

// The sign piece of a number: a blank before zero or a positive value, a minus sign otherwise.
std::string withSign(bool negative, std::string_view digits)
{
    std::string number(1, negative ? '-' : ' ');
    number += digits;
    return number;
}

} // namespace

std::string formatCodeNumber(double value)
{
    if (!std::isfinite(value) || value == 0)
        return " 0"; // -0 included; the line never carries infinity or NaN
    // Fixed notation with the fewest digits that read back as the same double: 7.4 stays 7.4.
    // That is at most 309 digits before the point, or "0." and some 340 decimals.
    char buffer[400];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    return withSign(value < 0, std::string_view(buffer, std::size_t(result.ptr - buffer)));
}

std::string formatCodeText(std::string_view text)
{
    const NumberText number = scanLeadingNumber(text);
    std::string_view whole = number.whole;
    std::string_view fraction = number.fraction;
    whole.remove_prefix(std::min(whole.find_first_not_of('0'), whole.size()));
    const std::size_t lastDigit = fraction.find_last_not_of('0');
    fraction = lastDigit == std::string_view::npos ? std::string_view()
                                                   : fraction.substr(0, lastDigit + 1);

    if (whole.empty() && fraction.empty())
        return " 0"; // no number at all, or a zero such as "-0.0"
    std::string digits(whole.empty() ? std::string_view("0") : whole);
    if (!fraction.empty()) {
        digits += '.';
        digits += fraction;
    }
    return withSign(number.negative, digits);
}

std::string codeLine(const std::array<std::string, 6> &texts, int orientation, int effect)
{
    std::string line(CodeLinePrefix);
    for (const std::string &text : texts) {
        line += formatCodeText(text);
        line += ',';
    }
    line += formatCodeNumber(orientation);
    line += ',';
    line += formatCodeNumber(effect);
    line += '\r';
    return line;
}

std::string copiedCaption(std::string_view line)
{
    std::string caption(CopiedCaptionPrefix);
    caption += line;
    return caption;
}

} // namespace tintwave
