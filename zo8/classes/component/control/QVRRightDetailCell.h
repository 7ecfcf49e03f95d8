#pragma once

// A row with a detail text at its right: 15 points from the right end
// without an accessory, 0 beside a disclosure indicator. A detail label
// laid out with a width for a 320-point screen grows by the device's extra
// width.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <optional>

class Label;

class QVRRightDetailCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    // detailWidth: the label's laid-out width, or none for a label that
    // takes the room there is.
    explicit QVRRightDetailCell(std::optional<int> detailWidth = std::nullopt, const QString &reuseIdentifier = {},
                                QWidget *parent = nullptr);

    Label *rightDetailLabel() const { return m_rightDetailLabel; }
    // The label's distance from the right end of the row's content.
    int rightConstraint() const { return m_right; }
    std::optional<int> widthConstraint() const { return m_width; }

    void setAccessoryType(AccessoryType type);

protected:
    void layoutSubviews() override;

private:
    void applyRightDistance();

    Label *m_rightDetailLabel;
    int m_right = 15;
    std::optional<int> m_width;
};
