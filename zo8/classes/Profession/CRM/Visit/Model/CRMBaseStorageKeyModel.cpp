/*
 * Extends the base key with two parts that are both written even when null, so neither position is
 * ever dropped.
 */
#include "CRMBaseStorageKeyModel.h"

namespace {
QString orNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("(null)") : text;
}
}  // namespace

CRMBaseStorageKeyModel::CRMBaseStorageKeyModel()
{
    type = TypeCRMVisit;
}

CRMBaseStorageKeyModel::CRMBaseStorageKeyModel(const QString &record, const QString &reply)
    : CRMBaseStorageKeyModel()
{
    msgId = record;
    replyId = reply;
}

QString CRMBaseStorageKeyModel::formatKey() const
{
    // Record "12" with a null replyId adds "+12+(null)".
    return PelmoBaseStorageKeyModel::formatKey() + QLatin1Char('+') + orNull(msgId) + QLatin1Char('+') + orNull(replyId);
}
