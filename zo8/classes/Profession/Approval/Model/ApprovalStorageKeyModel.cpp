/*
 * Builds draft keys from the base key and two ids, so that drafts for different replies stay
 * apart.
 */
#include "ApprovalStorageKeyModel.h"

namespace {
QString orNull(const QString &text)
{
    // Null and empty differ: approval 7 with a null reply ends in "+7+(null)", with an empty one
    // in "+7+".
    return text.isNull() ? QStringLiteral("(null)") : text;
}
}  // namespace

ApprovalBaseStorageKeyModel::ApprovalBaseStorageKeyModel()
{
    type = TypeApprovalReply;
}

ApprovalBaseStorageKeyModel::ApprovalBaseStorageKeyModel(const QString &approval, const QString &reply)
    : ApprovalBaseStorageKeyModel()
{
    aId = approval;
    replyId = reply;
}

QString ApprovalBaseStorageKeyModel::formatKey() const
{
    return QStringLiteral("%1+%2+%3").arg(PelmoBaseStorageKeyModel::formatKey(), orNull(aId), orNull(replyId));
}

ApprovalStorageKeyModel::ApprovalStorageKeyModel()
{
    type = TypeApprovalReply;
}
