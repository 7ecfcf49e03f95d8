#pragma once

// The key of a comment's draft (type 3): the base key, the post's id and
// the answered reply's id ("(null)" for a comment on the post itself).

#include "Core/Storage/PelmoBaseStorageKeyModel.h"

class WeiboReplyStorageKeyModel : public PelmoBaseStorageKeyModel {
public:
    WeiboReplyStorageKeyModel();
    WeiboReplyStorageKeyModel(const QString &msgId, const QString &replyId);

    QString msgId;
    QString replyId;  // null for a comment on the post

    QString formatKey() const override;
};
