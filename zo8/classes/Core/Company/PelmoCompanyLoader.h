#pragma once

// Brings the member's companies and contacts up to date when the main tab
// screen opens: the company list (request 356) replaces the stored one, the
// friends load, then each company's contacts load one after another in the
// server's order. While a load reports progress a ring overlay shows it on
// the key window and the message pull is held (the hub's operatorLock); at
// the end the overlay goes, one pull runs, the first-entry welcome is
// offered and the contacts tab refreshes.
//
// A company the member just created or joined (the join notification) is
// stored, made current and loaded the same way.
//
// Every load ends: one that has not called back within loadTimeoutMs counts
// as done, and a company without id is passed over, so that a silent
// contact load never holds the message pull for good.

#include "foundation/NotificationCenter.h"
#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class CoInfoData;
class PelmoMainModule;
class PelmoTabBadges;
class ProgressHUD;

class PelmoCompanyLoader {
public:
    static constexpr qint64 kCompanyList = 356;
    static constexpr int kDefaultLoadTimeoutMs = 180 * 1000;

    PelmoCompanyLoader(PelmoMainModule *hub, PelmoTabBadges *badges);
    ~PelmoCompanyLoader();

    void contactsConfiguration();
    void _loadCompanyContacts(qint64 index, const QList<std::shared_ptr<CoInfoData>> &coInfos,
                              std::function<void()> completes);
    // The notification's object: the company record (a shared CoInfoData
    // or its dictionary).
    void joinNewCompany(const Notification &notification);
    void _showContactLoadHUD(const Notification &notification);
    void _showContactLoadHUD(const QString &text, float progress);
    void _hideContactLoadHUD();

    int loadTimeoutMs() const { return m_loadTimeoutMs; }
    void setLoadTimeoutMs(int ms) { m_loadTimeoutMs = ms; }
    // Runs once the last load of a run has ended (tests).
    void setRunFinishedHandler(std::function<void()> handler) { m_runFinished = std::move(handler); }

    static std::shared_ptr<CoInfoData> companyFromObject(const QVariant &object);
    // The companies of a my-companies answer, owned by `mid`; none for an
    // absent or empty list.
    static QList<std::shared_ptr<CoInfoData>> companiesOf(const QVRResponsePtr &response, const QString &mid);
    // Replaces the member's stored companies by the list in one transaction;
    // a failure rolls back and keeps what was stored (false).
    static bool replaceStoredCompanies(const QString &mid, const QList<std::shared_ptr<CoInfoData>> &companies);
    // What every successful my-companies answer does: the stored rows
    // replaced, then, only when that held, the hub's companies (an empty
    // list empties them). False when nothing changed.
    static bool replaceCompanies(const QString &mid, const QList<std::shared_ptr<CoInfoData>> &companies);
    // When the list lacks the session's current company, the first joined
    // company of the list becomes current, or none, so that the session
    // never keeps a company the member left. True when it switched.
    static bool keepCurrentCompany(const QList<std::shared_ptr<CoInfoData>> &companies);

private:
    // Wraps a completion so that it runs once: on the first call back or
    // when the time-out passes.
    std::function<void()> guarded(std::function<void()> completion, const QString &what);
    void finishRun();
    ProgressHUD *newHUD();

    PelmoMainModule *m_hub;
    PelmoTabBadges *m_badges;
    int m_loadTimeoutMs = kDefaultLoadTimeoutMs;
    std::function<void()> m_runFinished;
    std::shared_ptr<bool> m_alive;
};
