#pragma once

// The add and the delete control of a member grid: one button that calls
// the cell's callback. In the arrow grid (hasArrow) the button leaves room
// at its right for the members' arrows: its trailing space becomes 16 the
// first time the cell is laid out, and a space set before is kept.

#include "ui/CollectionViewCell.h"

#include <functional>

class Button;

class ContactGridControlCell : public CollectionViewCell {
    Q_OBJECT
public:
    static constexpr int kArrowTrailing = 16;

    Button *button() const { return m_button; }
    bool hasArrow = false;
    // Space between the button's right edge and the cell's.
    int buttonTrailing() const { return m_buttonTrailing; }
    void setButtonTrailing(int points);
    void layoutSubviews();

protected:
    ContactGridControlCell(const QString &reuseIdentifier, const QString &buttonName, bool plus, QWidget *parent);
    void resizeEvent(QResizeEvent *event) override;
    virtual void buttonAction() = 0;

private:
    Button *m_button;
    int m_buttonTrailing = 0;
};
