#pragma once

// The progress row with reply, resend and delete actions; its alerts answer
// by the chosen button's title.

#include "WorkTalkCell.h"

class WorkTalkLeftCell : public WorkTalkCell {
    Q_OBJECT
public:
    explicit WorkTalkLeftCell(const QString &reuseIdentifier = QStringLiteral("WorkTalkLeftCell"),
                              QWidget *parent = nullptr);

    void replyAction();
    void reSendAction();
    void deleteAction();

protected:
    void alertClicked(const QString &alertTitle, int index, const QString &buttonTitle) override;
};
