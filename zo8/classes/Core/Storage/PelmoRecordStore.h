#pragma once

// The look-ups a feature's records and message handler make: the database,
// the login member, making a record just inserted the live instance that
// identity-mapped look-ups hand out (the lists hold that object), and writes
// that go into the batch of a pulled group when one is open on this thread
// (PelmoRecordBatch).

#include "PelmoRecordBatch.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/BaseData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRObjectContext.h"

namespace PelmoRecordStore {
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
// Stores a record (replacing a row of its key): into the open batch, else
// at once.
inline bool insert(const std::shared_ptr<BaseData> &record)
{
    if (PelmoRecordBatch *batch = PelmoRecordBatch::current()) {
        record->willStorage();
        batch->write(record);
        return true;
    }
    return record->BaseData::inserToStorage();
}
// Rewrites the record's stored row (one the batch writes or holds, or one
// stored before); makes none.
inline bool update(const std::shared_ptr<BaseData> &record)
{
    PelmoRecordBatch *batch = PelmoRecordBatch::current();
    if (!batch)
        return record->BaseData::updateToStorage();
    const QString key = record->primaryKeyValue();
    if (!batch->has(key)) {
        QVRDBMapper *d = db();
        const QVRRecordClass *cls = QVRRecordClass::forRecord(*record);
        if (!d || !cls || d->rowCount(*cls, QVRDBWhere(QStringLiteral("primaryKey=?"), {key})) == 0)
            return false;
    }
    record->willStorage();
    batch->write(record);
    return true;
}
}  // namespace PelmoRecordStore
