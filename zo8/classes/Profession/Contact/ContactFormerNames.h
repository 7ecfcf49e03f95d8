#pragma once

// The names stored people went by before. Every write of a colleague,
// friend or member cached on demand passes here first: where the stored
// name differs from the one arriving, the stored one is kept for that
// member. A mention is delivered as "@name" and names its member by that
// name only, so a mention written before a rename finds him through it.

#include "Database/datastorage/db/QVRDBMapper.h"

#include <QString>

class ContactFormerNames {
public:
    // Before `incoming` (person records of `owner`) is stored.
    static void keep(QVRDBMapper *db, const QString &owner, const QVRDBMapper::Records &incoming);
    // The member of `owner`'s people who last went by `name`; empty when none.
    static QString memberOf(QVRDBMapper *db, const QString &owner, const QString &name);
};
