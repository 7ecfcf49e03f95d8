#pragma once

// What the client filter panel reports to its owner: the information-item
// choices ({"dictKey", "dictValue"} each), the chosen business-status codes
// in the order chosen, the follower's member id, and 1 for a confirm or 0
// for a reset (which reports none of the three).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

class CRMClientScreeningDelete {
public:
    virtual ~CRMClientScreeningDelete() = default;
    virtual void MakeSureBut(const std::optional<QList<QVariantMap>> &choices, const std::optional<QStringList> &busiStatusData,
                             const QString &fMid, int from) = 0;
};
