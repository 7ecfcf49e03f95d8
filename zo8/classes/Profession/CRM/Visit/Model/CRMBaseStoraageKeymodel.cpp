/*
 * Builds a text key by appending the draft id and, when it is not blank, the server id to the base
 * class's key.
 */
#include "CRMBaseStoraageKeymodel.h"

#include "Foundation/NSStrUtil.h"

CRMBaseStoraageKeymodel::CRMBaseStoraageKeymodel()
{
    type = TypeCRMVisit;
}

CRMBaseStoraageKeymodel::CRMBaseStoraageKeymodel(const QString &draft, const QString &server)
    : CRMBaseStoraageKeymodel()
{
    draftId = draft;
    if (NSStrUtil::notEmptyOrNull(server))
        msgId = server;
}

QString CRMBaseStoraageKeymodel::formatKey() const
{
    // A null draft id is written as "(null)", while an empty one adds nothing after its "+".
    QString key = PelmoBaseStorageKeyModel::formatKey() + QLatin1Char('+')
                + (draftId.isNull() ? QStringLiteral("(null)") : draftId);
    if (NSStrUtil::notEmptyOrNull(msgId))
        key += QLatin1Char('+') + msgId;
    return key;
}
