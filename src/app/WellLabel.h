// A colour well: a captionless label with a single-line border whose background is the well's
// shown colour. A click (press and release over it) is its only event; it never takes the focus.
// To accessibility it is a button whose press action does what a click does.
#pragma once

#include <QLabel>

namespace tintwave {

class WellLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WellLabel(const QColor &shown, QWidget *parent = nullptr);

    // What a click does: raises clicked().
    void press();

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace tintwave
