// Reading a channel text box: what the user typed, as the editors and the code line see it.
#pragma once

#include <string_view>

namespace tintwave {

struct ChannelNumber
{
    enum Kind { Empty, Number, Invalid };
    Kind kind = Empty;
    double value = 0; // meaningful for Number only
};

// A number is, apart from leading and trailing blanks (space or tab), an optional sign followed
// by digits with at most one decimal point, at least one digit in all. "" is Empty; anything
// else (a lone sign, letters, two points, "1e2", "nan") is Invalid. Never throws.
ChannelNumber parseChannelText(std::string_view text);

// The number a text begins with, after leading blanks; 0 when it begins with none ("12ab" is 12,
// "ab" is 0). Used where a text is read without being checked.
double leadingNumber(std::string_view text);

} // namespace tintwave
