/*
 * Keeps the notice conversation and the message copies in step: publishing updates the
 * conversation and then stores the copy, while deleting removes the copy and leaves the
 * conversation as it is. A notice known only by its id is loaded first and then takes the same
 * path.
 */
#include "NoticeModule.h"

#include "Model/NoticeData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/PelmoWriteBatch.h"


NoticeModule::NoticeModule() = default;
NoticeModule::~NoticeModule() = default;

std::shared_ptr<PelmoMsgGroupData> NoticeModule::talkListEntry()
{
    return PelmoWriteBatch::talkListEntry(kListType);
}

void NoticeModule::updateTalkList(const QString &lastMessage, const QString &currentTime)
{
    PelmoWriteBatch::updateTalkList(kListType, kListTitle, lastMessage, currentTime);
}

void NoticeModule::noticeHavePublish(const std::shared_ptr<NoticeData> &notice)
{
    if (!notice)
        return;
    updateTalkList(notice->title, notice->gmtCreate);
    notice->temp = true;
    // The caller's object itself becomes the message copy: temp is changed and its key cleared, so
    // pass a copy if the list copy is still needed.
    notice->setPrimaryKey(QString());
    PelmoWriteBatch::insert(notice);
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
            // An answer of another type or without a decodable notice ends here, and neither the
            // conversation nor the storage changes.
            if (const auto notice = answer ? RecordJson::decode<NoticeData>(answer->object) : nullptr)
                noticeHavePublish(notice);
        },
        nullptr);
}

void NoticeModule::noticeHaveDelete(const std::shared_ptr<NoticeData> &notice)
{
    if (!notice)
        return;
    // With temp set the key names the message copy, so the row with temp 0 in the notice list
    // stays.
    notice->temp = true;
    notice->setPrimaryKey(QString());
    notice->deleteToStorage();
}
