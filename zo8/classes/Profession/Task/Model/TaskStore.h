#pragma once

// The look-ups every task file makes (see PelmoRecordStore); a pulled group
// of task messages writes into its TaskBatch.

#include "TaskBatch.h"

#include "Core/Storage/PelmoRecordStore.h"

namespace TaskStore = PelmoRecordStore;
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
// Stores a record (replacing a row of its key): into the batch open on this
// thread, else at once.
inline bool insert(const std::shared_ptr<BaseData> &record)
{
    return PelmoWriteBatch::insert(record);
}
// Rewrites the record's stored row; makes none.
inline bool update(const std::shared_ptr<BaseData> &record)
{
    return PelmoWriteBatch::update(record);
}
}  // namespace TaskStore
