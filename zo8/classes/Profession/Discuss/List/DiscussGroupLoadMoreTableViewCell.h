#pragma once

// The row under a full page of a group that loads its next page.

#include "Core/Controls/QVRCustomSeparatorCell.h"

class DiscussGroupLoadMoreTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("DiscussGroupLoadMoreTableViewCell");
    static constexpr int kHeight = 30;

    explicit DiscussGroupLoadMoreTableViewCell(QWidget *parent = nullptr);

protected:
    void layoutSubviews() override;
};
