/*
 * Sorts cost-project messages by type and applies each to the login member's store, then to the
 * project's row through CostProjectModule. handle() takes one message: it picks a handler, which
 * decodes the content and fills in the message's category and project, and then announces the
 * change. groupHandleWithRows() runs the same handlers over a whole group under a
 * CostProjectBatch, which they find through CostProjectBatch::current(), and commits once at the
 * end.
 */
#include "CostProjectMessageHandle.h"

#include "CostProjectModule.h"
#include "Model/CostConsultProjectData.h"
#include "Model/CostProjectBatch.h"

#include "Profession/Project/Model/ProjectProgressData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Storage/PelmoStoredChange.h"
#include "Core/Model/RecordJson.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoWriteBatch.h"
#include "foundation/Log.h"

#include <QDateTime>

namespace {

// Gives null for content that doesn't start with a brace after trimming, or that fails to decode;
// the handlers then stop early while handle() still reports the message as taken. A company id on
// the message wins over the one inside the record, but an empty one never wipes it.
template <class T>
std::shared_ptr<T> costRecordOf(const PelmoMsgReceivedModel &message)
{
    if (!message.content.trimmed().startsWith(QLatin1Char('{'))) {
        Log::info(QStringLiteral("cost project message %1 without a record: taken, nothing stored").arg(message.btype));
        return nullptr;
    }
    auto record = RecordJson::decode<T>(message.content);
    if (record && !message.coId().isEmpty())
        record->setCoId(message.coId());
    return record;
}

QString costHandleLoginMid()
{
    return PelmoMainModuleProtocol::currentMid();
}


}  // namespace

bool CostProjectMessageHandle::isChangeType(int btype)
{
    // The types from 1008 to 1018 absent here (1010, 1012, 1014, 1015) have handlers of their own.
    // handle() sends the rest of that range to costProjectChange(), so a new type needs a place in
    // both methods.
    switch (btype) {
    case 1008:
    case 1009:
    case 1011:
    case 1013:
    case 1016:
    case 1017:
    case 1018: return true;
    default: return false;
    }
}

std::shared_ptr<CostProjectModule> CostProjectMessageHandle::module()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->costprojectModule() : nullptr;
}

bool CostProjectMessageHandle::groupHandleWithRows(const Messages &group, PelmoGroupRows &rows)
{
    if (group.isEmpty() || !group.first())
        return false;
    // The first message decides for the whole group, so a group is expected to hold one kind.
    // Deletions (1010 and 1012) get false here and are left to single handling.
    const int type = btypeOf(group.first());
    if (!isChangeType(type) && type != 1014 && type != 1015)
        return false;
    // Has to exist before the first handle() call, since the handlers look for a current batch to
    // note their projects in. The commit follows the last message, so that the received rows join
    // the same write.
    CostProjectBatch batch;
    for (const Message &message : group)
        handle(message);
    batch.commit(rows);
    return true;
}

bool CostProjectMessageHandle::handle(const Message &message)
{
    if (!message)
        return false;
    const int type = btypeOf(message);
    if (type < 1008 || type > 1018)
        return false;
    // Set before the handler runs, so even a message without a record carries the refresh bit.
    message->updateType = kRefreshBit;
    if (type == 1010)
        deleteCostProject(message);
    else if (type == 1012)
        deleteCostProjectProgress(message);
    else if (type == 1014)
        receiveCostProjectMsg(message);
    else if (type == 1015)
        receiveCostProjectProgressMsg(message);
    else
        costProjectChange(message);
    // Comes after the handler because the storing handlers fill in belongId; announced earlier,
    // the change would name no project or an old one.
    PelmoStoredChange::announce(PelmoRecordChange::Kind::CostProject, message->belongId);
    return true;
}

void CostProjectMessageHandle::receiveCostProjectMsg(const Message &message)
{
    // The category is set before decoding, so a message without a usable record still has it.
    message->msgType = kProjectCategory;
    const auto project = costRecordOf<CostConsultProjectData>(*message);
    if (!project)
        return;
    project->setUserMid(costHandleLoginMid());
    project->temp = true;
    // The copy is stored as a row of its own: marked temp, under the login member, and without any
    // key that came in the content.
    project->setPrimaryKey(QString());
    PelmoWriteBatch::insert(project);
    // Notes the project for later messages of the same group, which must find it before the batch
    // is committed.
    if (CostProjectBatch *batch = CostProjectBatch::current())
        batch->copies.insert(project->pjId, project);
    if (const auto m = module())
        m->projectHavePublish(project);
    message->belongId = project->pjId;
}

void CostProjectMessageHandle::receiveCostProjectProgressMsg(const Message &message)
{
    message->msgType = kProgressCategory;
    message->msgContentFromObject = true;
    const auto entry = costRecordOf<ProjectProgressData>(*message);
    if (!entry)
        return;
    entry->setUserMid(costHandleLoginMid());
    // An empty or "0" parent id reads as 0 and makes the entry a root; one with prId "15" is a
    // reply and keeps its flag as decoded.
    if (entry->prId.toLongLong() == 0)
        entry->root = true;
    entry->inserToStorage();
    if (const auto m = module())
        m->projectProgressPublish(entry, QStringLiteral("1"));
    message->belongId = entry->pjId;
}

void CostProjectMessageHandle::costProjectChange(const Message &message)
{
    message->msgType = kProjectCategory;
    const auto project = costRecordOf<CostConsultProjectData>(*message);
    if (!project)
        return;
    project->setUserMid(costHandleLoginMid());
    project->temp = true;
    project->setPrimaryKey(QString());
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    CostProjectBatch *batch = CostProjectBatch::current();
    // The batch is asked first, as its rows may not be in the database yet. When two changes of
    // one new project come in a group, the first finds nothing and inserts, the second finds the
    // copy noted by the first and updates, so no second row appears. The query counts only temp
    // rows of the login member; without a database the copy is inserted.
    const bool stored = (batch && batch->copies.contains(project->pjId))
        || (db
            && db->rowCount<CostConsultProjectData>(QVRDBWhere(QStringLiteral("userMid=? and temp=1 and pjId=?"),
                                                               {costHandleLoginMid(), project->pjId}))
                   > 0);
    if (stored)
        PelmoWriteBatch::update(project);
    else
        PelmoWriteBatch::insert(project);
    if (batch)
        batch->copies.insert(project->pjId, project);
    // This entry is not stored here. It carries the message's alert text, its sender and the
    // present time in milliseconds to the module, which brings the project's row up to date.
    auto entry = std::make_shared<ProjectProgressData>();
    entry->content = message->alert();
    entry->mid = message->mid;
    entry->cDate = QString::number(QDateTime::currentMSecsSinceEpoch());
    entry->pjId = project->pjId;
    entry->setCoId(message->coId());
    if (const auto m = module())
        m->projectProgressPublish(entry, project, QStringLiteral("1"));
    message->belongId = project->pjId;
}

void CostProjectMessageHandle::deleteCostProject(const Message &message)
{
    message->msgType = kDeletedCategory;
    message->couldInterMsgCenter = true;
    const auto project = costRecordOf<CostConsultProjectData>(*message);
    // Stops on an empty project id, so that no rows are dropped for a project that isn't named.
    if (!project || project->pjId.isEmpty())
        return;
    if (const auto m = module())
        m->deleteProjectForTalkList(project->pjId);
}

void CostProjectMessageHandle::deleteCostProjectProgress(const Message &message)
{
    const auto entry = costRecordOf<ProjectProgressData>(*message);
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!entry || entry->rpId.isEmpty() || !db)
        return;
    // Only the login member's rows, and only of the message's project: the
    // same entry id may name a row of another account or project kind.
    QString where = QStringLiteral("userMid=? and rpId=?");
    // The values follow the order of the question marks, so a condition added to the text needs
    // its value appended at the same step. With a project id the row must match login member,
    // entry and project; without one, the first two decide.
    QVariantList values{costHandleLoginMid(), entry->rpId};
    if (!entry->pjId.isEmpty()) {
        where += QStringLiteral(" and pjId=?");
        values.append(entry->pjId);
    }
    db->deleteWithClass(QVRRecordClass::of<ProjectProgressData>(), QVRDBWhere(where, values));
}
