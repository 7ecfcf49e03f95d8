/*
 * Stores and keys the progress entries of a task, which are either root entries or replies. Both
 * kinds pass through WorkProgressEntrySupport, which is given the tkId member and
 * TaskStore::insert to work with. The storage key model at the end extends its base key with the
 * task and entry ids.
 */
#include "TaskProgressData.h"

#include "TaskStore.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/RecordJson.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Share/Feed/WorkProgressEntrySupport.h"

QVR_MODEL_DEFINE(TaskProgressData)
PELMO_DATABASE_TABLE(TaskProgressData)

TaskProgressData::TaskProgressData() = default;
TaskProgressData::~TaskProgressData() = default;

QStringList TaskProgressData::jsonKeys()
{
    return {QStringLiteral("files"), QStringLiteral("atmans"), QStringLiteral("childReplys")};
}

// The task id is not part of the key: member 12 and entry 88 give "12+88", whichever task the
// entry belongs to.
QString TaskProgressData::createPrimaryKey() const
{
    return userMid() + QLatin1Char('+') + rpId;
}

// These three fields exist only in memory, so a row read back from the table does not bring them
// along.
bool TaskProgressData::couldInsertToDb(const QString &name) const
{
    return name != QLatin1String("images") && name != QLatin1String("isOpen") && name != QLatin1String("uploadFailed")
        && WorkProgressEntryData::couldInsertToDb(name);
}

bool TaskProgressData::inserToStorage()
{
    const auto self = std::static_pointer_cast<TaskProgressData>(shared_from_this());
    // The root flag must be set before storing, as it picks the path; a reply stored this way
    // passes no father.
    if (root)
        insertRootProgressToDb(self);
    else
        insertChildToDb(self, nullptr);
    return true;
}

bool TaskProgressData::insertRootProgressToDb(const std::shared_ptr<TaskProgressData> &entry)
{
    // The replies travel as JSON text in childReplys and are decoded here; a null entry is passed
    // on with an empty list.
    return WorkProgressEntrySupport::insertRoot(entry, entry ? RecordJson::list(entry->childReplys) : QVariantList(),
                                                &TaskProgressData::tkId, &TaskStore::insert);
}

bool TaskProgressData::insertChildToDb(const std::shared_ptr<TaskProgressData> &reply,
                                       const std::shared_ptr<TaskProgressData> &father)
{
    return WorkProgressEntrySupport::insertChild(reply, father, &TaskProgressData::tkId, &TaskStore::insert);
}

QString TaskProgressData::contentDescription() const
{
    return summaryText(up_mid);
}

QList<std::shared_ptr<WorkProgressData>> TaskProgressData::childEntries() const
{
    // Built from replys, not from the JSON text in childReplys.
    return WorkProgressEntrySupport::entries(replys);
}

TaskProgressStorageKeyModel::TaskProgressStorageKeyModel()
{
    type = TypeTaskProgress;
}

TaskProgressStorageKeyModel::TaskProgressStorageKeyModel(const QString &task, const QString &entry)
    : TaskProgressStorageKeyModel()
{
    tkId = task;
    rpId = entry;
}

QString TaskProgressStorageKeyModel::formatKey() const
{
    return WorkProgressEntrySupport::storageKey(PelmoBaseStorageKeyModel::formatKey(), tkId, rpId);
}
