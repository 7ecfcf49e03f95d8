#pragma once

// What the hub and the application core use of the contact store.

#include "Core/Hub/PelmoMainModuleProtocol.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CoInfoData;
class ContactData;
class FriendLabelData;

class ContactModuleProtocol {
public:
    using Completion = std::function<void()>;

    virtual ~ContactModuleProtocol() = default;
    // The contact of a member in a company, when the store has one.
    virtual std::optional<PelmoContactSummary> getContact(const QString &mid, const QString &coId) const = 0;
    // Brings the company contacts up to date (null company: the current one).
    virtual void updateCompanyContactsFromServer(Completion complete, const QString &coId) = 0;
    virtual void updateFriendContactsFromServer(Completion complete) = 0;
    // The contact labels (request 1254) when none are stored.
    virtual void loadLabels() = 0;
    // Loads or updates the personal friends; `complete` runs when done.
    virtual void loadFriendContact(Completion complete) = 0;
    // Full or incremental load of one company's contacts.
    virtual void loadCompanyContact(const std::shared_ptr<CoInfoData> &company, Completion complete) = 0;

    // What the contact records report to the store: row changes of the
    // colleague and friend tables (from any thread), and a label's people.
    virtual void contactRowStored(const ContactData &record) = 0;
    virtual void contactRowDeleted(const ContactData &record) = 0;
    using LabelPeopleCallback = std::function<void(const QList<std::shared_ptr<ContactData>> &people,
                                                   const std::shared_ptr<FriendLabelData> &label)>;
    virtual void loadLabelFriends(const std::shared_ptr<FriendLabelData> &label,
                                  const LabelPeopleCallback &callback) = 0;

    // The live store, which registers itself for its lifetime; null when
    // none. Safe from any thread.
    static ContactModuleProtocol *shared();
    static void setShared(ContactModuleProtocol *store);
    // Clears the registration only while it is still `store`.
    static void unsetShared(ContactModuleProtocol *store);
};
