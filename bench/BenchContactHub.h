#pragma once

// A hub for contact benchmarks: a fixed login member and current company
// on the shared database helper.

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "WorldGenerator.h"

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

// Stores `count` generated colleagues (no leavers) of the member in the
// company, in one transaction (the table made when missing).
inline void storeGeneratedColleagues(const QString &mid, const QString &coId, int count, quint64 seed)
{
    QVRDBMapper::Records rows;
    for (const GeneratedPerson &p : WorldGenerator(seed).people(count, false)) {
        auto c = std::make_shared<CompanyContactData>();
        c->setUserMid(mid);
        c->mid = p.mid;
        c->setCoId(coId);
        c->mName = p.mName;
        c->pinyin = p.pinyin;
        c->name_acronym = p.name_acronym;
        c->mobile = p.mobile;
        c->email = p.email;
        c->departmentId = p.departmentId;
        c->departmentName = p.departmentName;
        c->orderNum = p.orderNum;
        c->status = quint64(p.status);
        rows.append(c);
    }
    QVRDBHelper *db = QVRDBHelper::shareDBHelper();
    db->createTableWithModelClass<CompanyContactData>();
    db->insertToDB(rows);
}
