#pragma once

// Base of list cells without a row line: whatever the table asks for, the
// line is never drawn.

#include "ui/TableViewCell.h"

class QVRNoneSeparatorCell : public TableViewCell {
    Q_OBJECT
public:
    explicit QVRNoneSeparatorCell(CellStyle style = CellStyle::Default, const QString &reuseIdentifier = {},
                                  QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
