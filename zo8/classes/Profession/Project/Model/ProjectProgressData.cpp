/*
 * Gives a project's progress entry its storage rules: row key, stored columns and how a root and
 * its replies are written. inserToStorage() chooses the root or the reply path by the root flag,
 * and both hand the shared feed support this class's project field and the write batch's insert.
 * The small key model at the end names an unsent text by project and entry.
 */
#include "ProjectProgressData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/RecordJson.h"
#include "Profession/Message/PelmoWriteBatch.h"
#include "Profession/Share/Feed/WorkProgressEntrySupport.h"

QVR_MODEL_DEFINE(ProjectProgressData)
PELMO_DATABASE_TABLE(ProjectProgressData)

ProjectProgressData::ProjectProgressData() = default;
ProjectProgressData::~ProjectProgressData() = default;

QStringList ProjectProgressData::jsonKeys()
{
    return {QStringLiteral("files"), QStringLiteral("atmans"), QStringLiteral("childReplys"),
            QStringLiteral("tsReplys")};
}

QString ProjectProgressData::createPrimaryKey() const
{
    // Member 7 and entry 120 give "7+120+1" for the local copy and "7+120+0" for the server's, so
    // neither overwrites the other.
    return userMid() + QLatin1Char('+') + rpId + QLatin1Char('+') + QLatin1String(local ? "1" : "0");
}

bool ProjectProgressData::couldInsertToDb(const QString &name) const
{
    // These two are properties but never columns; every other name is left to the base class.
    return name != QLatin1String("isOpen") && name != QLatin1String("uploadFailed")
        && WorkProgressEntryData::couldInsertToDb(name);
}

bool ProjectProgressData::inserToStorage()
{
    // shared_from_this() needs the entry to be held by a shared pointer already; on a plain object
    // it throws std::bad_weak_ptr.
    const auto self = std::static_pointer_cast<ProjectProgressData>(shared_from_this());
    return root ? insertRootProgressToDb(self) : insertChildToDb(self, nullptr);
}

bool ProjectProgressData::insertRootProgressToDb(const std::shared_ptr<ProjectProgressData> &entry)
{
    // tsReplys only stands in for a missing childReplys: an empty array
    // there means no replies.
    const QVariantList items = !entry ? QVariantList()
                                      : RecordJson::list(entry->childReplys.trimmed().isEmpty() ? entry->tsReplys
                                                                                                 : entry->childReplys);
    return WorkProgressEntrySupport::insertRoot(entry, items, &ProjectProgressData::pjId, &PelmoWriteBatch::insert);
}

bool ProjectProgressData::insertChildToDb(const std::shared_ptr<ProjectProgressData> &reply,
                                          const std::shared_ptr<ProjectProgressData> &father)
{
    return WorkProgressEntrySupport::insertChild(reply, father, &ProjectProgressData::pjId, &PelmoWriteBatch::insert);
}

QString ProjectProgressData::displayChildKey() const
{
    // A prId of "45" opens entry 45; "0", empty or non-numeric text converts to 0, so the entry's
    // own rpId is used.
    return prId.trimmed().toLongLong() > 0 ? prId : rpId;
}

QString ProjectProgressData::contentDescription() const
{
    // The author of the entry speaks in the conversation row.
    return summaryText(mid);
}

QList<std::shared_ptr<WorkProgressData>> ProjectProgressData::childEntries() const
{
    return WorkProgressEntrySupport::entries(replys);
}

ProjectProgressStorageKeyModel::ProjectProgressStorageKeyModel()
{
    type = TypeProjectProgress;
}

ProjectProgressStorageKeyModel::ProjectProgressStorageKeyModel(const QString &project, const QString &entry)
    : ProjectProgressStorageKeyModel()
{
    pjId = project;
    rpId = entry;
}

QString ProjectProgressStorageKeyModel::formatKey() const
{
    return WorkProgressEntrySupport::storageKey(PelmoBaseStorageKeyModel::formatKey(), pjId, rpId);
}
