#pragma once

// Where the attachments of one record draft are kept: the base key, the
// local draft id and, once the draft was synchronised, its server id. The
// key therefore changes when a draft gets its server id.

#include "Core/Storage/PelmoBaseStorageKeyModel.h"

class CRMBaseStoraageKeymodel : public PelmoBaseStorageKeyModel {
public:
    CRMBaseStoraageKeymodel();
    // A blank msgId leaves the key without a server part.
    CRMBaseStoraageKeymodel(const QString &draftId, const QString &msgId);

    QString draftId;
    QString msgId;

    QString formatKey() const override;
};
