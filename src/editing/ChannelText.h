// Reading a channel text box: what the user typed, as the editors and the code line see it.
#pragma once

#include <cstddef>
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
// else (blanks only, a lone sign, letters, two points, "1e2", "nan", "0x1") is Invalid. Digits
// are ASCII only and the point is always '.', whatever the locale. A number too large for a
// double reads as infinity. Never throws.
ChannelNumber parseChannelText(std::string_view text);

// The number a text begins with, after leading blanks; 0 when it begins with none ("12ab" is 12,
// "ab" is 0, "1.2.3" is 1.2, "1e2" is 1). Used where a text is read without being checked.
double leadingNumber(std::string_view text);

// The leading number of a text as written, before it becomes a double: the code line copies its
// digits, so that a text reaches the line exactly.
struct NumberText
{
    bool negative = false; // a '-' came before the digits
    std::string_view whole; // digits before the point, leading zeros included; may be empty
    std::string_view fraction; // digits after the point; may be empty
    std::string_view digits; // the number without its sign: whole, point and fraction ("07.50")
    std::size_t end = 0; // offset just past the number in the scanned text; 0 when none

    bool found() const { return !whole.empty() || !fraction.empty(); }
};

// Scans leading blanks, then the longest prefix of the form [sign] digits [. digits] (at least
// one digit). When no digit comes, found() is false and end is 0.
NumberText scanLeadingNumber(std::string_view text);

} // namespace tintwave
