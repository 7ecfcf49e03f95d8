#pragma once

// A plain area that runs its action on a tap, for rows whose labels keep
// their own colours (a button would restyle the labels inside it). Child
// controls take their own taps first.

#include <QWidget>
#include <functional>

class AttendTapArea : public QWidget {
    Q_OBJECT
public:
    explicit AttendTapArea(QWidget *parent = nullptr) : QWidget(parent) {}
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void tap()
    {
        if (m_action)
            m_action();
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void()> m_action;
};
