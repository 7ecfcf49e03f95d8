#pragma once

// The two look-ups every task file makes: the database and the login member.

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBMapper.h"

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
}  // namespace TaskStore
