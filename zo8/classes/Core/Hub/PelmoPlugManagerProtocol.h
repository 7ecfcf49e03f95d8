#pragma once

// The company feature switches (request 388).

#include <QString>
#include <QVariantMap>

class PelmoPlugManagerProtocol {
public:
    virtual ~PelmoPlugManagerProtocol() = default;
    // Fetches and stores the switches of a company, or of every company for
    // a null id.
    virtual void plugManage(const QString &coId) = 0;
    // Applies one switch item ("plugNo", "coId", "func_count"), as an
    // incoming switch message carries them.
    virtual void plugShuntDecide(const QVariantMap &item) { Q_UNUSED(item) }
};
