// The change handling of one channel's text box, written against the controls it touches so that
// the window and a plain model (tests, fuzzing) run the very same steps.
//
// The text box's Change validates the text and writes only its own scroll bar. Writing the text
// from inside the handler re-enters it at once for the new text (the platform raises Change
// before the write returns, and only when the text differs); the nested run always sees a valid
// text, so the chain ends there.
#pragma once

#include <string>

namespace tintwave {

class ChannelControls
{
public:
    virtual ~ChannelControls() = default;
    virtual std::string text() const = 0;
    // Raises the text change (and so onTextChange) before it returns, when the text differs.
    virtual void setText(const std::string &text) = 0;
    virtual int value() const = 0;
    // Raises the scroll bar's change before it returns, when the value differs.
    virtual void setValue(int value) = 0;
    virtual void selectWholeText() = 0;
    // The modal "Invalid Entry" message and whatever follows it once it is closed.
    virtual void reportInvalidEntry() = 0;
};

enum class TextChangeOutcome {
    Emptied, // the text became 0 with the 0 selected
    Clamped, // below 0 became 0, above 255 became 255
    Accepted, // a number 0 to 255, possibly with a fraction, went to the scroll bar
    Invalid, // the text became 0 and the message was shown
};

// One run of the text box's Change. Returns what this run (not the nested ones) did.
TextChangeOutcome onTextChange(ChannelControls &controls);

} // namespace tintwave
