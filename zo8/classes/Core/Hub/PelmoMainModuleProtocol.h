#pragma once

// What the application core needs of the hub: the login user and what
// derives from it, the database helper, and two look-ups of the contact
// store and the user module. The hub implements it and registers itself with
// setMainModule(); tests register a fake.

#include <QString>
#include <memory>
#include <optional>

class BaseData;
class QVRDBMapper;

// The two values of a contact that record display answers need.
struct PelmoContactSummary {
    QString displayName;
    QString mLogo;
};

class PelmoMainModuleProtocol {
public:
    virtual ~PelmoMainModuleProtocol();

    // The registered hub, or null before one is registered. Not owned.
    static PelmoMainModuleProtocol *mainModule();
    static void setMainModule(PelmoMainModuleProtocol *hub);

    // The stored login record; null when nobody is logged in. (The hub's
    // typed accessor is PelmoMainModule::loginUser().)
    virtual std::shared_ptr<BaseData> loginRecord() const = 0;
    // The logged-in member's id; "0" when there is no login record or it has
    // no member id.
    virtual QString mid() const = 0;
    // The current company id; null when nobody is logged in.
    virtual QString coId() const = 0;
    // The session key; null when nobody is logged in.
    virtual QString key() const = 0;
    // The shared database helper every record is stored through.
    virtual QVRDBMapper *dbModule() const = 0;
    // The contact of a member in a company, when the contact store has one.
    virtual std::optional<PelmoContactSummary> contact(const QString &mid, const QString &coId) const = 0;
    // The login member's role in a company (1 ordinary member, above 1 an
    // administrator of some kind).
    virtual int userRoleId(const QString &coId) const = 0;

    // Shorthands that answer the logged-out values without a hub.
    static QString currentMid();
    static QString currentCoId();
    static QString currentKey();
};
