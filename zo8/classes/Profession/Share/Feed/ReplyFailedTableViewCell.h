#pragma once

// The one row in the reply area of a post whose sending failed: a marker
// and a line asking to tap for resending. Its host sizes it and answers the
// tap.

#include "ui/TableViewCell.h"

class ReplyFailedTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit ReplyFailedTableViewCell(QWidget *parent = nullptr);

protected:
    void layoutSubviews() override;

private:
    QWidget *m_icon;
    QWidget *m_text;
};
