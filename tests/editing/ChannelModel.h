// A plain text box and scroll bar for one channel, behaving as the window's widgets do towards
// runTextChange: setText cuts to the maximum length and raises the change (running runTextChange
// at once, nested) only when the text differs; setValue clamps to 0..255 and raises its change
// only when the value differs. With echoValue set, a value change also writes the value's digits
// back into the text, as the window's repaint does. Every effect goes into a log, so a test can
// compare the exact order. Shared by the editor tests and the fuzz target; no Qt.
#pragma once

#include "ChannelControls.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace tintwave::test {

class ChannelModel : public ChannelControls
{
public:
    // Nesting beyond this is a runaway chain: it stops recursing and is flagged instead.
    static constexpr int DepthLimit = 16;

    // The text and value the last repaint left; no change runs for them.
    ChannelModel(int value, std::string text, std::size_t maxLength = 3)
        : m_value(value), m_text(std::move(text)), m_maxLength(maxLength)
    {
        if (m_text.size() > m_maxLength)
            m_text.resize(m_maxLength);
    }

    // What typing or pasting does: the box takes the new text, cut to its length.
    void type(const std::string &text) { setText(text); }

    std::string text() const override { return m_text; }
    void setText(const std::string &text) override
    {
        std::string cut = text.substr(0, std::min(text.size(), m_maxLength));
        if (cut == m_text)
            return;
        m_text = std::move(cut);
        m_selectionLength = 0; // a new text drops the selection, as a line edit does
        log.push_back("text=" + m_text);
        runChange();
    }
    int value() const override { return m_value; }
    void setValue(int value) override
    {
        valueRequests.push_back(value);
        if (value < 0 || value > 255)
            outOfRange = true;
        value = std::clamp(value, 0, 255);
        if (value == m_value)
            return;
        m_value = value;
        ++valueChanges;
        log.push_back("value=" + std::to_string(m_value));
        if (echoValue)
            setText(std::to_string(m_value));
    }
    void selectWholeText() override
    {
        m_selectionLength = m_text.size();
        log.push_back("select");
    }
    void reportInvalidEntry() override
    {
        ++messages;
        log.push_back("message");
    }

    // The whole text is selected (and it is not empty).
    bool wholeTextSelected() const { return !m_text.empty() && m_selectionLength == m_text.size(); }

    std::string joinedLog() const
    {
        std::string joined;
        for (const std::string &entry : log)
            joined += (joined.empty() ? "" : " ") + entry;
        return joined;
    }

    bool echoValue = false;
    std::vector<std::string> log;
    std::vector<TextChangeOutcome> outcomes; // one per run, outermost last
    int valueChanges = 0;
    std::vector<int> valueRequests; // every setValue, whether it changed the value or not
    int messages = 0;
    int depth = 0;
    int maxDepth = 0;
    bool runaway = false;
    bool outOfRange = false; // runTextChange asked for a value outside 0..255

private:
    void runChange()
    {
        if (depth >= DepthLimit) {
            runaway = true;
            return;
        }
        maxDepth = std::max(maxDepth, ++depth);
        outcomes.push_back(runTextChange(*this));
        --depth;
    }

    int m_value;
    std::string m_text;
    std::size_t m_maxLength;
    std::size_t m_selectionLength = 0;
};

} // namespace tintwave::test
