#pragma once

// Base of list cells whose row line runs across the full width of the row,
// drawn above the cell's own content, whatever inset the table gives.

#include "ui/TableViewCell.h"

class QVRCustomSeparatorCell : public TableViewCell {
    Q_OBJECT
public:
    explicit QVRCustomSeparatorCell(CellStyle style = CellStyle::Default, const QString &reuseIdentifier = {},
                                    QWidget *parent = nullptr);

    // The full-width line.
    QWidget *separatorView() const { return m_line; }

protected:
    void layoutSubviews() override;

private:
    QWidget *m_line;
};
