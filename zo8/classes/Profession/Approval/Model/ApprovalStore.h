#pragma once

// The look-ups every approval file makes: the database, the login member,
// making a row just inserted the live instance that identity-mapped look-ups
// hand out (the lists hold that object), and writes that go into the batch
// of a pulled group when one is open.

#include "ApprovalBatch.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/BaseData.h"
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
// Stores a record (replacing a row of its key): into the batch open on this
// thread, else at once.
inline bool insert(const std::shared_ptr<BaseData> &record)
{
    if (ApprovalBatch *batch = ApprovalBatch::current()) {
        record->willStorage();
        batch->write(record);
        return true;
    }
    return record->BaseData::inserToStorage();
}
// Rewrites a stored row (one the batch writes or a look-up found); makes none.
inline bool update(const std::shared_ptr<BaseData> &record)
{
    ApprovalBatch *batch = ApprovalBatch::current();
    if (!batch)
        return record->BaseData::updateToStorage();
    if (!batch->has(record->primaryKeyValue()))
        return false;
    record->willStorage();
    batch->write(record);
    return true;
}
}  // namespace ApprovalStore
