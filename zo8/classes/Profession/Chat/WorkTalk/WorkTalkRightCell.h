#pragma once

// The progress row of the failed marker (its own button and label); its
// controls carry no actions of their own: the owner screen wires them.

#include "WorkTalkCell.h"

class WorkTalkRightCell : public WorkTalkCell {
    Q_OBJECT
public:
    explicit WorkTalkRightCell(const QString &reuseIdentifier = QStringLiteral("WorkTalkRightCell"),
                               QWidget *parent = nullptr);

    Button *btnFailed() const { return m_btnFailed; }
    Label *failedLabel() const { return m_failedLabel; }

private:
    Button *m_btnFailed = nullptr;
    Label *m_failedLabel = nullptr;
};
