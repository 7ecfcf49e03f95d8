#pragma once

// The read-notice draft of one discussion, so that text typed for one
// discussion never shows in another.

#include "Profession/Discuss/Model/DiscussData.h"

class DiscussReadDraftKey : public DiscussReadStorageKeyModel {
public:
    explicit DiscussReadDraftKey(const QString &dId) : dId(dId) {}
    QString dId;
    QString formatKey() const override { return DiscussReadStorageKeyModel::formatKey() + QLatin1Char('+') + dId; }
};
