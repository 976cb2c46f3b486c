// The one line of Visual Basic the program hands to the outside, built from the channel texts.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tintwave {

inline constexpr std::string_view CodeLinePrefix = "Tintwave FormName,";
inline constexpr std::string_view CopiedCaptionPrefix = "Last Code Copied:  ";

// A value as the line writes it: one blank before a value that is zero or positive, a minus sign
// before a negative one, no leading zeros, a fraction kept after a decimal point with the fewest
// digits that read back as the same double (7.4 gives " 7.4"). -0, infinities and NaN give " 0".
std::string formatCodeNumber(double value);

// The text's leading number (scanLeadingNumber: leading blanks skipped, the first non-number
// character ends it), written as formatCodeNumber does but exactly from its digits, however many:
// leading zeros and trailing zeros of the fraction go, as does a bare point. "007" gives " 7",
// "7.4" gives " 7.4", ".50" gives " 0.5", "-0" and "-0.0" give " 0", a text with no number
// gives " 0".
std::string formatCodeText(std::string_view text);

// "Tintwave FormName, 130, 75, 0, 255, 255, 100,-1, 1\r": texts in the order top red, green,
// blue, bottom red, green, blue; ends with one carriage return and no line feed.
std::string codeLine(const std::array<std::string, 6> &texts, int orientation, int effect);

// The caption lblCopied takes for a copied line: CopiedCaptionPrefix, then the whole line with
// its carriage return.
std::string copiedCaption(std::string_view line);

} // namespace tintwave
