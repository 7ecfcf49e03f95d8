#include "NoticeModule.h"

#include "Model/NoticeData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRObjectContext.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"

namespace {

QVRDBMapper *noticeStore()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

}  // namespace

NoticeModule::NoticeModule() = default;
NoticeModule::~NoticeModule() = default;

std::shared_ptr<PelmoMsgGroupData> NoticeModule::talkListEntry()
{
    QVRDBMapper *db = noticeStore();
    if (!db)
        return nullptr;
    return db->searchSingle<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {PelmoMainModuleProtocol::currentMid(), kListType}),
        QString(), true);
}

void NoticeModule::updateTalkList(const QString &lastMessage, const QString &currentTime)
{
    if (auto entry = talkListEntry()) {
        entry->lastMessage = lastMessage;
        entry->currentTime = currentTime;
        entry->updateToStorage();
        return;
    }
    auto entry = std::make_shared<PelmoMsgGroupData>();
    entry->dataType = kListType;
    entry->setUserMid(PelmoMainModuleProtocol::currentMid());
    entry->title = kListTitle;
    entry->lastMessage = lastMessage;
    entry->currentTime = currentTime;
    if (entry->inserToStorage()) {
        if (auto *helper = dynamic_cast<QVRDBHelper *>(noticeStore()))
            helper->context()->insertObject(entry);
    }
}

void NoticeModule::noticeHavePublish(const std::shared_ptr<NoticeData> &notice)
{
    if (!notice)
        return;
    updateTalkList(notice->title, notice->gmtCreate);
    notice->temp = true;
    notice->setPrimaryKey(QString());
    notice->inserToStorage();
}

void NoticeModule::noticeHavePublishWithId(qint64 noticeId, const QString &coId)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    auto param = ServiceParam::param(kLoadRequest, coId);
    param->put(QStringLiteral("noId"), QString::number(noticeId));
    network->baseNetworkTask(
        param,
        [this](const QVRResponsePtr &response) {
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (const auto notice = answer ? RecordJson::decode<NoticeData>(answer->object) : nullptr)
                noticeHavePublish(notice);
        },
        nullptr);
}

void NoticeModule::noticeHaveDelete(const std::shared_ptr<NoticeData> &notice)
{
    if (!notice)
        return;
    notice->temp = true;
    notice->setPrimaryKey(QString());
    notice->deleteToStorage();
}
