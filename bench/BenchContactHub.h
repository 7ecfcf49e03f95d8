#pragma once

// A hub for contact benchmarks: a fixed login member and current company
// on the shared database helper.

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"

#include <QString>

class BenchContactHub : public PelmoMainModuleProtocol {
public:
    BenchContactHub(QString mid, QString coId = QString())
        : m_mid(std::move(mid))
        , m_coId(std::move(coId))
    {
    }
    std::shared_ptr<BaseData> loginRecord() const override { return nullptr; }
    QString mid() const override { return m_mid; }
    QString coId() const override { return m_coId; }
    QString key() const override { return QString(); }
    QVRDBMapper *dbModule() const override { return QVRDBHelper::shareDBHelper(); }
    std::optional<PelmoContactSummary> contact(const QString &, const QString &) const override { return std::nullopt; }
    int userRoleId(const QString &) const override { return 1; }

private:
    QString m_mid;
    QString m_coId;
};
