// A channel's one-line text box: at most three characters, with the focus and Enter-key
// notifications the channel editors hang their handling on.
#pragma once

#include <QLineEdit>

namespace tintwave {

class ChannelEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit ChannelEdit(QWidget *parent = nullptr);

Q_SIGNALS:
    // Raised after the line edit's own focus handling, so a selection made here stands.
    void gotFocus(Qt::FocusReason reason);
    void lostFocus(Qt::FocusReason reason);
    // Enter or Return; the key itself then goes on as usual.
    void enterPressed();

protected:
    void showSelection(bool shown);
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace tintwave
