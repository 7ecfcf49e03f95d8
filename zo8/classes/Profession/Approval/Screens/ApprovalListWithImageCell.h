#pragma once

// A row of the to-approve and notified lists: the list row with the
// applicant's avatar; on the to-approve list the status follows the
// member's own step.

#include "ApprovalListCell.h"

class ImageView;

class ApprovalListWithImageCell : public ApprovalListCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalListWithImageCell");

    explicit ApprovalListWithImageCell(QWidget *parent = nullptr);
    ~ApprovalListWithImageCell() override;

    // Owner type 1 (to approve) or 2 (notified).
    void configuration(const std::shared_ptr<ApprovalData> &approval, qint64 ownerType);

    ImageView *headImage() const { return m_headImage; }

protected:
    void layoutSubviews() override;
    int textLeft() const override { return 64; }

private:
    ImageView *m_headImage;
};
