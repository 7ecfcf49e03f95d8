#pragma once

// The writes of one group of approval messages (see PelmoRecordBatch), with
// what the approval look-ups find first: notification rows by approval and
// company, and the "审批" entry of the conversation list.

#include "Core/Storage/PelmoRecordBatch.h"

#include <QHash>
#include <QString>
#include <memory>

class ApprovalMsgGroupData;
class PelmoGroupRows;
class PelmoMsgGroupData;

class ApprovalBatch : public PelmoRecordBatch {
public:
    ApprovalBatch();
    ~ApprovalBatch() override;

    // The approval batch open on this thread; null for none.
    static ApprovalBatch *current() { return PelmoRecordBatch::current<ApprovalBatch>(); }
    static QString rowKey(const QString &aId, const QString &coId) { return aId + QLatin1Char('|') + coId; }

    QHash<QString, std::shared_ptr<ApprovalMsgGroupData>> rows;
    std::shared_ptr<PelmoMsgGroupData> entry;

    bool commit(PelmoGroupRows &received) { return PelmoRecordBatch::commit(received, QStringLiteral("approval")); }
};
