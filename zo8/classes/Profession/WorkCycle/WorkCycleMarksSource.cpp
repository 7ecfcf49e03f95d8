/*
 * Counts come from the received messages, the avatar from the work-circle posts stored with
 * temp=1, and each call queries the database afresh. Without a database the counts are 0 and the
 * avatar is empty.
 */
#include "WorkCycleMarksSource.h"

#include "Model/WorkCycleData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"

namespace {

QVRDBMapper *marksStore()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

const QString kPost = QString::number(WorkCycleData::kCategory);
const QString kReply = QString::number(WorkCycleData::kReplyCategory);

// Shared by the count and by marking as read, so that exactly the rows behind the dot are the ones
// cleared.
QVRDBWhere silentPosts(const QString &mid)
{
    return QVRDBWhere(QStringLiteral("userMid=? and readed=0 and warn_type=0 and msgType=?"), {mid, kPost});
}

}  // namespace

int WorkCycleMarksSource::alertingCircleCount(const QString &mid)
{
    QVRDBMapper *db = marksStore();
    if (!db)
        return 0;
    // Praise messages are included, as the message handler files them under the reply category.
    return int(db->rowCount(QVRRecordClass::of<PelmoMsgReceivedModel>(),
                            QVRDBWhere(QStringLiteral("userMid=? and readed=0 and warn_type=1 and (msgType=? or msgType=?)"),
                                       {mid, kPost, kReply})));
}

int WorkCycleMarksSource::silentNewPostCount(const QString &mid)
{
    QVRDBMapper *db = marksStore();
    return db ? int(db->rowCount(QVRRecordClass::of<PelmoMsgReceivedModel>(), silentPosts(mid))) : 0;
}

QString WorkCycleMarksSource::newestPostWriterLogo(const QString &mid)
{
    QVRDBMapper *db = marksStore();
    if (!db)
        return {};
    // Adding 0 makes the database order by number: as text, "9" would come before "10" in
    // descending order.
    const auto newest = db->searchSingle<WorkCycleData>(QVRDBWhere(QStringLiteral("userMid=? and temp=1"), {mid}),
                                                         QStringLiteral("gmtCreate+0 desc"));
    const auto writer = newest ? newest->contact() : nullptr;
    return writer ? writer->mLogoValue() : QString();
}

void WorkCycleMarksSource::markSilentNewPostsRead(const QString &mid)
{
    // The receive module stores the flag and tells the server.
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    // Without a hub, or with a receive module of another type, nothing is marked.
    if (const auto receive = hub ? std::dynamic_pointer_cast<PelmoMsgReceiveModule>(hub->msgReceiveModule()) : nullptr)
        receive->readMessagesForWhere(silentPosts(mid));
}
