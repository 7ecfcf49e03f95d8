#pragma once

// A hub for core tests: login state, contacts and roles set by the test.
// Registers itself while it lives.

#include "Core/Hub/PelmoMainModuleProtocol.h"

#include <QHash>
#include <QString>

class FakeMainModule : public PelmoMainModuleProtocol {
public:
    FakeMainModule() { setMainModule(this); }
    ~FakeMainModule() override { setMainModule(nullptr); }

    void login(const QString &member, const QString &company, const QString &sessionKey)
    {
        m_mid = member;
        m_coId = company;
        m_key = sessionKey;
    }
    void logout()
    {
        m_mid = QStringLiteral("0");
        m_coId = QString();
        m_key = QString();
    }
    void addContact(const QString &member, const QString &company, const QString &name,
                    const QString &logo = QString())
    {
        m_contacts.insert(member + QLatin1Char('|') + company, PelmoContactSummary{name, logo});
    }
    void setRole(const QString &company, int role) { m_roles.insert(company, role); }
    void setDbModule(QVRDBMapper *db) { m_db = db; }

    std::shared_ptr<BaseData> loginRecord() const override { return nullptr; }
    QString mid() const override { return m_mid; }
    QString coId() const override { return m_coId; }
    QString key() const override { return m_key; }
    QVRDBMapper *dbModule() const override { return m_db; }
    std::optional<PelmoContactSummary> contact(const QString &member, const QString &company) const override
    {
        const auto it = m_contacts.constFind(member + QLatin1Char('|') + company);
        if (it == m_contacts.constEnd())
            return std::nullopt;
        return *it;
    }
    int userRoleId(const QString &company) const override { return m_roles.value(company, 1); }

private:
    QString m_mid = QStringLiteral("0");
    QString m_coId;
    QString m_key;
    QVRDBMapper *m_db = nullptr;
    QHash<QString, PelmoContactSummary> m_contacts;
    QHash<QString, int> m_roles;
};
