#pragma once

// The key of one unsent reply to a visit record: the base key, the record
// and the reply answered (null for an answer to the record itself).

#include "Core/Storage/PelmoBaseStorageKeyModel.h"

class CRMBaseStorageKeyModel : public PelmoBaseStorageKeyModel {
public:
    CRMBaseStorageKeyModel();
    CRMBaseStorageKeyModel(const QString &msgId, const QString &replyId);

    QString msgId;
    QString replyId;

    QString formatKey() const override;
};
