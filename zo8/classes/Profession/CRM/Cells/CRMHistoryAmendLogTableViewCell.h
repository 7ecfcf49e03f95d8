#pragma once

// One changed item of a change entry: "item: how", both exactly as the
// server words them.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <memory>

class CRMHistoryAmendLogData;
class Label;

class CRMHistoryAmendLogTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CRMHistoryAmendLogTableViewCell");
    static constexpr int kTextPoints = 14;
    // 54 points at the standard size, higher by what its two lines grow.
    static int height();

    explicit CRMHistoryAmendLogTableViewCell(QWidget *parent = nullptr);

    void configuration(const std::shared_ptr<CRMHistoryAmendLogData> &line);
    static int calculate(const void * = nullptr) { return 54; }

    Label *amend() const { return m_amend; }

protected:
    void layoutSubviews() override;

private:
    Label *m_amend;
};
