#pragma once

// A row of the approval lists and the search: the title (for an
// attendance-exception approval "<applicant>的考勤异常说明"), the
// application time and the status, the title coloured like the status.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QColor>
#include <QString>
#include <memory>

class ApprovalData;
class Label;

class ApprovalListCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalListCell");
    static constexpr int kHeight = 55;
    // kHeight at the chosen text size: the row grows with its texts.
    static int rowHeight();

    struct Status {
        QString text;    // null: nothing is set
        bool grey = false;
    };

    explicit ApprovalListCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    ~ApprovalListCell() override;

    void configuration(const std::shared_ptr<ApprovalData> &approval);

    // By the approval's state: the mine tab, the notified tab and the search.
    static Status statusByApproval(const ApprovalData &approval);
    // The to-approve tab: the member's own step, then the approval's state.
    static Status statusForApprover(const ApprovalData &approval);
    static QString titleOf(const ApprovalData &approval);

    Label *title() const { return m_title; }
    Label *time() const { return m_time; }
    Label *status() const { return m_status; }

protected:
    void show(const ApprovalData &approval, const Status &status);
    void layoutSubviews() override;
    // The left edge of the title.
    virtual int textLeft() const { return 15; }

private:
    Label *m_title;
    Label *m_time;
    Label *m_status;
};
