#pragma once

// What rich-text links need of the contact store: whether an @name names a
// known person, and the person of a name. The contact store implements it
// and registers itself with setShared(); until then nothing is known.

#include <QString>
#include <optional>

struct ContactNameEntry {
    QString mid;
    QString displayName;
    // 0 a friend, 1 a colleague, 2 a member cached on demand.
    int source = 1;
};

class ContactNameLookupProtocol {
public:
    virtual ~ContactNameLookupProtocol();

    // The registered store, or null. Not owned.
    static ContactNameLookupProtocol *shared();
    static void setShared(ContactNameLookupProtocol *store);

    // The person of that name known to the login user: the colleague of the
    // company (skipped for an empty company id), else the friend whose
    // remark or name it is, else a member cached on demand. The name is a
    // bound value of every query.
    virtual std::optional<ContactNameEntry> getContactByName(const QString &name, const QString &coId) const = 0;
    // True when the member userMid knows a colleague (any company), a
    // department, a friend (name or remark) or a cached member of exactly
    // that name.
    virtual bool isKnownName(const QString &userMid, const QString &name) const = 0;
};
