#pragma once

// The look-ups every approval file makes: the database, the login member,
// and making a row just inserted the live instance that identity-mapped
// look-ups hand out (the lists hold that object).

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRObjectContext.h"

namespace ApprovalStore {
inline QVRDBMapper *db()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}
inline QString me()
{
    return PelmoMainModuleProtocol::currentMid();
}
inline void keepLive(const QVRRecordPtr &record)
{
    if (auto *helper = dynamic_cast<QVRDBHelper *>(db()); helper && record)
        helper->context()->insertObject(record);
}
}  // namespace ApprovalStore
