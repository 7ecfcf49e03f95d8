/*
 * Keeps the message-centre entry of a visit record in step with the stored messages: the unread
 * count, the mark-read call and the deletion share the filter built by messagesWhere(), so they
 * work on the same selection. Inserts and updates raise shouldCalculateAgain, and inserts also
 * post the entry through announce(). The title and picture are not stored with the entry; they
 * come from the contact behind mid, looked up through the hub at each call.
 */
#include "CRMVisitMsgGroupdata.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"

QVR_MODEL_DEFINE(CRMVisitMsgGroupdata)
PELMO_DATABASE_TABLE(CRMVisitMsgGroupdata)

namespace {
QVRDBMapper *entryStore()
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

std::optional<PelmoContactSummary> writerOf(const QString &mid, const QString &coId)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (!hub || mid.isEmpty())
        return std::nullopt;
    return hub->contact(mid, coId);
}
}  // namespace

CRMVisitMsgGroupdata::CRMVisitMsgGroupdata() = default;
CRMVisitMsgGroupdata::~CRMVisitMsgGroupdata() = default;

QVRDBWhere CRMVisitMsgGroupdata::messagesWhere() const
{
    // The values bind to the question marks in order: the member, the two message types, then the
    // record id. A change to the clause needs the same change in the list.
    return QVRDBWhere(QStringLiteral("userMid=? and readed=0 and warn_type=1 and msgType in (?,?) and belongId=?"),
                      {PelmoMainModuleProtocol::currentMid(), CRMVisitData::kReplyCategory, CRMVisitData::kCategory,
                       msgId});
}

void CRMVisitMsgGroupdata::announce()
{
    // The notification carries a shared pointer to this entry, so a shared_ptr must already own
    // the object; otherwise lock() gives null and nothing is posted.
    auto self = std::dynamic_pointer_cast<CRMVisitMsgGroupdata>(weak_from_this().lock());
    if (!self)
        return;
    PelmoMsgGroupData::postOnMain(kAddNotification, QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(self)));
}

bool CRMVisitMsgGroupdata::inserToStorage()
{
    announce();
    shouldCalculateAgain = true;
    return CRMVisitData::inserToStorage();
}

void CRMVisitMsgGroupdata::inserToStorageAsync(Completion complete)
{
    CRMVisitData::inserToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
    announce();
}

// An update raises the flag but, unlike an insert, posts no notification.
bool CRMVisitMsgGroupdata::updateToStorage()
{
    shouldCalculateAgain = true;
    return CRMVisitData::updateToStorage();
}

void CRMVisitMsgGroupdata::updateToStorageAsync(Completion complete)
{
    CRMVisitData::updateToStorageAsync(std::move(complete));
    shouldCalculateAgain = true;
}

QString CRMVisitMsgGroupdata::displayTitle() const
{
    const auto writer = writerOf(mid, coId());
    return writer ? writer->displayName : QString();
}

PelmoImageStruct CRMVisitMsgGroupdata::displayImage() const
{
    // A known contact gives kind 0 with its logo; without one, kind 1 names the stock picture.
    if (const auto writer = writerOf(mid, coId()))
        return PelmoImageStruct::imageStruct(0, writer->mLogo);
    return PelmoImageStruct::imageStruct(1, QStringLiteral("people.png"));
}

void CRMVisitMsgGroupdata::calculateUnReadCount()
{
    // Without a database the previous count stays.
    if (QVRDBMapper *db = entryStore())
        m_unReadCount = int(db->rowCount<PelmoMsgReceivedModel>(messagesWhere()));
}

void CRMVisitMsgGroupdata::markReadedAlready()
{
    m_unReadCount = 0;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    auto *receive = hub ? dynamic_cast<PelmoMsgReceiveModule *>(hub->msgReceiveModule().get()) : nullptr;
    if (receive)
        receive->readMessagesForWhere(messagesWhere());
}

void CRMVisitMsgGroupdata::deleteMessages()
{
    QVRDBMapper *db = entryStore();
    if (!db)
        return;
    // Read messages of the record stay.
    db->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), messagesWhere());
    deleteToStorage();
}

QStringList CRMVisitMsgGroupdata::rightButtons() const
{
    QStringList titles;
    // With 3 unread messages both titles are offered, with 0 only the delete title.
    if (m_unReadCount > 0)
        titles.append(QStringLiteral("标记已读"));
    titles.append(QStringLiteral("删除"));
    return titles;
}
