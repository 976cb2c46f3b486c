#include "ChannelControls.h"

#include "ChannelText.h"
#include "Rounding.h"

#include <algorithm>

namespace tintwave {

namespace {

constexpr int ChannelMin = 0;
constexpr int ChannelMax = 255;

} // namespace

TextChangeOutcome runTextChange(ChannelControls &controls)
{
    TextChangeOutcome outcome = TextChangeOutcome::Accepted;
    if (controls.text().empty()) {
        controls.setText("0");
        controls.selectWholeText();
        outcome = TextChangeOutcome::Emptied;
    }

    const ChannelNumber typed = parseChannelText(controls.text());
    if (typed.kind != ChannelNumber::Number) {
        controls.setText("0");
        controls.reportInvalidEntry();
        return TextChangeOutcome::Invalid;
    }

    if (typed.value < ChannelMin) {
        controls.setText("0");
        outcome = TextChangeOutcome::Clamped;
    } else if (typed.value > ChannelMax) {
        controls.setText("255");
        outcome = TextChangeOutcome::Clamped;
    }

    // The nested run of a write above has already moved the scroll bar; this write then finds the
    // same value and raises nothing. The text is read again because the write replaced it.
    const ChannelNumber current = parseChannelText(controls.text());
    if (current.kind != ChannelNumber::Number)
        return outcome; // replaced by something the nested run has dealt with
    controls.setValue(std::clamp(roundHalfEven(current.value), ChannelMin, ChannelMax));
    return outcome;
}

} // namespace tintwave
