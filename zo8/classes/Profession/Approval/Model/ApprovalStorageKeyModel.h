#pragma once

// Keys of the unsent reply texts of approvals (draft type 15): one per
// approval, and one per reply answered.

#include "Core/Storage/PelmoBaseStorageKeyModel.h"

class ApprovalBaseStorageKeyModel : public PelmoBaseStorageKeyModel {
public:
    ApprovalBaseStorageKeyModel();
    // A null reply id keys the reply to the approval itself.
    ApprovalBaseStorageKeyModel(const QString &aId, const QString &replyId);

    QString aId;
    QString replyId;

    // The base key, "+", the approval id, "+", the reply id ("(null)" for none).
    QString formatKey() const override;
};

class ApprovalStorageKeyModel : public PelmoBaseStorageKeyModel {
public:
    ApprovalStorageKeyModel();
};
