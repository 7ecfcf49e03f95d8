/*
 * Turns calls on the hub's module interfaces into counters and lists that a test reads after
 * driving the app. Methods that no check depends on have empty bodies. The contact loads answer at
 * once, inside the call, unless the test silences them, which lets it hold a start-up step open.
 * The receive fake alone looks back at the hub, to respect its lock.
 */
#pragma once

// Modules of other features as the start-up tests see them: they record
// what they are asked, and answer as the test says.

#include "Core/Hub/ChatModuleProtocol.h"
#include "Core/Hub/ContactModuleProtocol.h"
#include "Core/Hub/LocationTrackerProtocol.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoMsgReceiveModuleProtocol.h"
#include "Core/Hub/PelmoPlugManagerProtocol.h"
#include "Core/Model/Company/CoInfoData.h"

#include <QList>
#include <QStringList>
#include <atomic>
#include <mutex>

// A pull is counted either as made or as held, so a test can tell a pull that was blocked from one
// that was never asked for.
class FakeReceive : public PelmoMsgReceiveModuleProtocol {
public:
    explicit FakeReceive(PelmoMainModule *hub = nullptr) : m_hub(hub) {}
    void addHandle(const std::shared_ptr<PelmoMessageHandleProtocol> &) override {}
    // Like the real module: nothing while the contact load holds the pull.
    void loadUnreadMsg(const QString &) override
    {
        if (m_hub && m_hub->operatorLock()) {
            ++heldPulls;
            return;
        }
        ++pulls;
    }
    // Goes on into loadUnreadMsg, so one notification raises remotePulls and also pulls, or
    // heldPulls while the hub is locked.
    void didReceiveRemoteNotification(const QVariantMap &) override
    {
        ++remotePulls;
        loadUnreadMsg(QString());
    }
    int unreadCountAll() const override { return unread; }

    // Atomic, so that a count made on another thread can be read by the test without a data race.
    std::atomic<int> pulls{0};
    std::atomic<int> heldPulls{0};
    std::atomic<int> remotePulls{0};
    int unread = 0;

private:
    // Not owned, and may be null; without a hub no pull is ever held.
    PelmoMainModule *m_hub;
};

class FakeContacts : public ContactModuleProtocol {
public:
    std::optional<PelmoContactSummary> getContact(const QString &mid, const QString &coId) const override
    {
        // Answers only for the one person the test has set up, and only once ownLogo is set. The
        // test is for null, so an empty but non-null logo still yields a contact.
        if (mid == ownMid && coId == ownCoId && !ownLogo.isNull())
            return PelmoContactSummary{QStringLiteral("张伟"), ownLogo};
        return std::nullopt;
    }
    // The completion is dropped, so code waiting for this update would wait forever; only the call
    // is counted.
    void updateCompanyContactsFromServer(Completion, const QString &) override { ++companyUpdates; }
    void updateFriendContactsFromServer(Completion) override { ++friendUpdates; }
    void loadLabels() override { ++labelLoads; }
    void loadFriendContact(Completion complete) override
    {
        ++friendLoads;
        // With answerFriends false the load is counted but never finishes.
        if (answerFriends && complete)
            complete();
    }
    void loadCompanyContact(const std::shared_ptr<CoInfoData> &company, Completion complete) override
    {
        // Recorded before the silent check, so an unanswered load still shows up in the list. A
        // null company is noted as a null string and is answered.
        loadedCompanies.append(company ? company->coId() : QString());
        if (company && silentCompanies.contains(company->coId()))
            return;
        if (complete)
            complete();
    }
    void contactRowStored(const ContactData &) override {}
    void contactRowDeleted(const ContactData &) override {}
    void loadLabelFriends(const std::shared_ptr<FriendLabelData> &, const LabelPeopleCallback &) override {}

    std::atomic<int> companyUpdates{0};
    std::atomic<int> friendUpdates{0};
    int labelLoads = 0;
    int friendLoads = 0;
    bool answerFriends = true;
    QStringList loadedCompanies;
    QStringList silentCompanies;
    QString ownMid;
    QString ownCoId;
    QString ownLogo;
};

class FakeChat : public ChatModuleProtocol {
public:
    void readTalks(const QList<std::shared_ptr<PelmoMsgReceivedModel>> &) override {}
    void correctionLaunching() override {}
    // Joined as receiver, colon, text: "hi" to 10002 is kept as "10002:hi".
    void simulateChatMsg(const QString &text, const QString &friendId) override { messages.append(friendId + ':' + text); }
    QStringList messages;
};

class FakePlugManager : public PelmoPlugManagerProtocol {
public:
    // Only a null id becomes "<all>"; an empty one that is not null is recorded as an empty
    // string.
    void plugManage(const QString &coId) override { calls.append(coId.isNull() ? QStringLiteral("<all>") : coId); }
    QStringList calls;
};

// Starts, stops and passes are counted apart, with no check that they come in a sensible order.
class FakeTracker : public LocationTrackerProtocol {
public:
    void startLocationTracking() override { ++starts; }
    void stopLocationTracking() override { ++stops; }
    void updateLocationToServer() override { ++passes; }
    int starts = 0;
    int stops = 0;
    int passes = 0;
};
