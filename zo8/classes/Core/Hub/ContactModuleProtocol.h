#pragma once

// What the hub and the application core use of the contact store.

#include "Core/Hub/PelmoMainModuleProtocol.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class CoInfoData;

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
};
