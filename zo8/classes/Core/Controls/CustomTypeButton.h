#pragma once

// The right-hand navigation-bar button of the screens: a button with a free
// number that tells what it does and a fixed alignment inset.

#include "ui/Button.h"

#include <QMargins>
#include <optional>

class CustomTypeButton : public Button {
    Q_OBJECT
public:
    explicit CustomTypeButton(QWidget *parent = nullptr);

    // Set by the screens to mark what their right button does; the button
    // itself never reads it.
    qint64 rightBtnType() const { return m_rightBtnType; }
    void setRightBtnType(qint64 type) { m_rightBtnType = type; }

    std::optional<QMargins> customAlignmentRectInsets() const { return m_customInsets; }
    void setCustomAlignmentRectInsets(std::optional<QMargins> insets) { m_customInsets = insets; }
    // The custom insets when set, else top 10, left 0, bottom 10, right 15
    // (QMargins order: left, top, right, bottom).
    QMargins alignmentRectInsets() const;

private:
    qint64 m_rightBtnType = 0;
    std::optional<QMargins> m_customInsets;
};
