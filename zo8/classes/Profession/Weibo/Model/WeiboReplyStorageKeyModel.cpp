/*
 * Builds the draft key by joining the base key and the two ids with plus signs.
 */
#include "WeiboReplyStorageKeyModel.h"

namespace {
QString part(const QString &text)
{
    // Only a null string becomes "(null)"; an empty one stays empty and so makes a different key.
    return text.isNull() ? QStringLiteral("(null)") : text;
}
}  // namespace

WeiboReplyStorageKeyModel::WeiboReplyStorageKeyModel()
{
    type = TypeWeiboReply;
}

WeiboReplyStorageKeyModel::WeiboReplyStorageKeyModel(const QString &msgId, const QString &replyId)
    : WeiboReplyStorageKeyModel()
{
    this->msgId = msgId;
    this->replyId = replyId;
}

QString WeiboReplyStorageKeyModel::formatKey() const
{
    return PelmoBaseStorageKeyModel::formatKey() + QLatin1Char('+') + part(msgId) + QLatin1Char('+') + part(replyId);
}
