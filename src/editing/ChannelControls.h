// The change handling of one channel's text box, written against the controls it touches so that
// the window and a plain model (tests, fuzzing) run the very same steps.
//
// The scroll bar holds the value of record; the text box mirrors it. The text box's Change
// validates the text and writes only its own scroll bar. Writing the text from inside the
// handler re-enters it at once for the new text (the platform raises Change before the write
// returns, and only when the text differs); the nested run always sees a valid text, so it never
// writes the text itself and the chain ends there. After such a write the outer run carries on
// with the text as it now stands, re-reading it from the controls.
#pragma once

#include <string>

namespace tintwave {

class ChannelControls
{
public:
    virtual ~ChannelControls() = default;
    virtual std::string text() const = 0;
    // Raises the text change (and so runTextChange) before it returns, when the text differs.
    virtual void setText(const std::string &text) = 0;
    virtual int value() const = 0;
    // Raises the scroll bar's change before it returns, when the value differs. runTextChange
    // only ever passes 0 to 255.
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
//
// In order, with the text read from the controls (a number as parseChannelText reads it):
// - empty: setText("0") (a nested run moves the scroll bar to 0), then selectWholeText(), and go
//   on with the new text;
// - not a number: setText("0"), then reportInvalidEntry(); nothing after that;
// - below 0: setText("0"); above 255: setText("255");
// - then setValue() with the number of the text as it now stands, rounded half to even. When that
//   equals the value held, nothing further happens: a typed 7.4 while the channel is 7 stays as
//   typed.
TextChangeOutcome runTextChange(ChannelControls &controls);

} // namespace tintwave
