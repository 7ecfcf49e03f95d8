/*
 * Turns incoming project messages into stored records, notices rows and a category stamped on the
 * message. handle picks the branch by message type, then marks the message for refresh and
 * announces the change under its belongId. groupHandleWithRows sends each message of a group
 * through the same handle while a ProjectBatch is open, and commits once at the end. The branches
 * reach that batch through ProjectBatch::current(), so they work the same with or without one.
 */
#include "ProjectMessageHandle.h"

#include "ProjectModule.h"
#include "Model/ProjectBatch.h"
#include "Core/Model/Project/ProjectData.h"
#include "Model/ProjectProgressData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Storage/PelmoStoredChange.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "foundation/Log.h"

#include <QDateTime>

namespace {

// The record of the message, in the message's company; null for content
// that is no JSON object.
template <class T>
std::shared_ptr<T> recordOf(const PelmoMsgReceivedModel &message)
{
    // Text, an empty content or a JSON array fails this test. The callers still stamp or take the
    // message when they get null.
    if (!message.content.trimmed().startsWith(QLatin1Char('{'))) {
        Log::info(QStringLiteral("project message %1 without a record: taken, nothing stored").arg(message.btype));
        return nullptr;
    }
    auto record = RecordJson::decode<T>(message.content);
    // The message's company wins over the one in the record; without one, the record keeps its
    // own.
    if (record && !message.coId().isEmpty())
        record->setCoId(message.coId());
    return record;
}

QString loginMid()
{
    return PelmoMainModuleProtocol::currentMid();
}


}  // namespace

// The types that share costProjectChange. groupHandleWithRows accepts them too, so a type added
// here is also handled in groups.
bool ProjectMessageHandle::isChangeType(int btype)
{
    switch (btype) {
    case 809:
    case 813:
    case 814:
    case 815:
    case 816:
    case 818:
    case 821: return true;
    default: return false;
    }
}

std::shared_ptr<ProjectModule> ProjectMessageHandle::module()
{
    return PelmoMainModule::mainModule()->projectModule();
}

QString ProjectMessageHandle::remindOf(const PelmoMsgReceivedModel &message)
{
    // Example: voiceType 1 gives "1", voiceType 0 or 2 gives "2", and a message with msgType 0
    // gives a null string, which leaves the row's switch as it is.
    if (message.msgType == 0)
        return {};
    return message.voiceType == 1 ? QStringLiteral("1") : QStringLiteral("2");
}

bool ProjectMessageHandle::groupHandleWithRows(const Messages &group, PelmoGroupRows &rows)
{
    // The first message decides for the whole group, which holds one type. False means that
    // nothing was handled yet.
    if (group.isEmpty() || !group.first())
        return false;
    // Deletions read and write across projects: one by one.
    const int type = btypeOf(group.first());
    if (!isChangeType(type) && type != 806 && type != 820)
        return false;
    // Must exist before the first handle call, since the branches look for it while they run.
    ProjectBatch batch;
    for (const Message &message : group)
        handle(message);
    batch.commit(rows);
    return true;
}

bool ProjectMessageHandle::handle(const Message &message)
{
    if (!message)
        return false;
    const int type = btypeOf(message);
    if (isChangeType(type))
        costProjectChange(message);
    else if (type == 806)
        receiveCostProjectMsg(message);
    else if (type == 811)
        deleteCostProject(message);
    else if (type == 812)
        deleteCostProjectProgress(message);
    else if (type == 820)
        receiveCostProjectProgressMsg(message);
    else
        return false;
    // Reached by every type handled above, also when the content held no record.
    message->updateType = kRefreshBit;
    PelmoStoredChange::announce(PelmoRecordChange::Kind::Project, message->belongId);
    return true;
}

void ProjectMessageHandle::receiveCostProjectMsg(const Message &message)
{
    const auto project = recordOf<ProjectData>(*message);
    if (project) {
        project->setUserMid(loginMid());
        project->temp = true;
        // Owner and key are local matters: whatever the message content brought for them is
        // replaced.
        project->setPrimaryKey(QString());
        PelmoWriteBatch::insert(project);
        // Within a group the project is also kept by its id, where the row keeper looks it up
        // through ProjectRowKinds::sideCopies.
        if (ProjectBatch *batch = ProjectBatch::current())
            batch->sides.insert(project->pjId, project);
        if (const auto m = module())
            m->projectHavePublish(project);
        message->belongId = project->pjId;
    }
    message->msgType = kProjectCategory;
}

void ProjectMessageHandle::costProjectChange(const Message &message)
{
    const auto project = recordOf<ProjectData>(*message);
    // Read before msgType is overwritten on the next line; afterwards a message that came without
    // a category could not be told apart.
    const QString remind = remindOf(*message);
    message->msgType = kProjectCategory;
    if (!project)
        return;
    project->setUserMid(loginMid());
    project->temp = true;
    project->setPrimaryKey(QString());
    // The batch takes the project only if the update reports success.
    if (PelmoWriteBatch::update(project)) {
        if (ProjectBatch *batch = ProjectBatch::current())
            batch->sides.insert(project->pjId, project);
    }
    // A change brings a project but no progress entry, so one is made from the message's alert
    // text and the local time in milliseconds. It is not stored here; it gives the project's row
    // its text and time. The project goes along, which spares the module from looking it up.
    auto entry = std::make_shared<ProjectProgressData>();
    entry->content = message->alert();
    entry->mid = message->mid;
    entry->cDate = QString::number(QDateTime::currentMSecsSinceEpoch());
    entry->pjId = project->pjId;
    entry->setCoId(project->coId());
    if (const auto m = module())
        m->projectProgressPublish(entry, project, remind);
    message->belongId = project->pjId;
}

void ProjectMessageHandle::deleteCostProject(const Message &message)
{
    const auto project = recordOf<ProjectData>(*message);
    // Stamped before the check, so a message without a usable project still gets its category.
    message->msgType = kDeletedCategory;
    message->couldInterMsgCenter = true;
    if (!project || project->pjId.isEmpty())
        return;
    if (const auto m = module())
        m->deleteProjectForTalkList(project->pjId);
}

void ProjectMessageHandle::deleteCostProjectProgress(const Message &message)
{
    const auto entry = recordOf<ProjectProgressData>(*message);
    QVRDBMapper *db = PelmoMainModule::mainModule()->dbModule();
    // Without an entry id the condition below would not name one entry, so nothing is deleted.
    if (!entry || entry->rpId.isEmpty() || !db)
        return;
    // Only the login member's copies, and of the entry's project when named.
    QString where = QStringLiteral("userMid=? and rpId=?");
    QVariantList values{loginMid(), entry->rpId};
    if (!entry->pjId.isEmpty()) {
        where += QStringLiteral(" and pjId=?");
        // Values must follow the order of the question marks: member, entry 5, project 9 for
        // "userMid=? and rpId=? and pjId=?".
        values.append(entry->pjId);
    }
    db->deleteWithClass(QVRRecordClass::of<ProjectProgressData>(), QVRDBWhere(where, values));
}

void ProjectMessageHandle::receiveCostProjectProgressMsg(const Message &message)
{
    const auto entry = recordOf<ProjectProgressData>(*message);
    message->msgType = kProgressCategory;
    message->msgContentFromObject = true;
    if (!entry)
        return;
    // An empty prId also converts to 0. The flag is set before storing, so that it is saved with
    // the entry.
    if (entry->prId.toLongLong() == 0)
        entry->root = true;
    entry->inserToStorage();
    if (const auto m = module())
        m->projectProgressPublish(entry, remindOf(*message));
    message->belongId = entry->pjId;
}
