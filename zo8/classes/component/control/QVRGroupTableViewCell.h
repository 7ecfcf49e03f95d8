#pragma once

// Base of grouped-list cells; the full-width row line and nothing more.

#include "Core/Controls/QVRCustomSeparatorCell.h"

class QVRGroupTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    explicit QVRGroupTableViewCell(CellStyle style = CellStyle::Default, const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
};
