/*
 * Builds the key by appending post and reply to the base key.
 */
#include "WorkCycleReplyStorageKeyModel.h"

namespace {
QString orNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("(null)") : text;
}
}  // namespace

WorkCycleReplyStorageKeyModel::WorkCycleReplyStorageKeyModel()
{
    type = TypeWorkCycleReply;
}

WorkCycleReplyStorageKeyModel::WorkCycleReplyStorageKeyModel(const QString &post, const QString &reply)
    : WorkCycleReplyStorageKeyModel()
{
    msgId = post;
    replyId = reply;
}

QString WorkCycleReplyStorageKeyModel::formatKey() const
{
    // With post "7" and a null reply the suffix is "+7+(null)"; an empty, non-null reply gives
    // "+7+" instead.
    return PelmoBaseStorageKeyModel::formatKey() + QLatin1Char('+') + orNull(msgId) + QLatin1Char('+') + orNull(replyId);
}
