#pragma once

// The look-ups every task file makes: the database and the login member.

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRObjectContext.h"

namespace TaskStore {
inline QVRDBMapper *db()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}
inline QString me()
{
    return PelmoMainModuleProtocol::currentMid();
}
// Makes a record just inserted the live instance of its row, so that the
// identity-mapped look-ups hand out the object the lists already hold.
inline void keepLive(const QVRRecordPtr &record)
{
    if (auto *helper = dynamic_cast<QVRDBHelper *>(db()); helper && record)
        helper->context()->insertObject(record);
}
}  // namespace TaskStore
