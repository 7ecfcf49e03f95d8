/*
 * Sends chat and discussion messages, uploading an attachment first where there is one, and
 * records how each send ended. sendMessage starts an upload, queues the message or passes it
 * straight to _sendMessage; afterUpload and release let queued messages go in the order they were
 * written. m_waiting holds one queue per conversation, m_uploadDatas the messages on their way to
 * the server, and m_failReasons why a message failed. A retry rebuilds its request from the stored
 * message and bypasses the queue. Callbacks may outlive the module, so they check m_alive before
 * they touch its members.
 */
#include "PelmoIMModule.h"

#include "Profession/Message/Model/PelmoIMModel.h"
#include "Profession/Message/Model/TalkData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/NetErrorHandle.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "Network/QVRNetErrorModel.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "UIKit/DialogUtil.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "ui/Window.h"

#include <QJsonDocument>
#include <optional>
#include <QJsonObject>

namespace {

QString talkKey(qint64 talkId)
{
    return QString::number(talkId);
}

// Upload parameters' "fileType" by content type.
QString fileTypeFor(int contentType)
{
    // Images have no case of their own and take the default "1".
    switch (contentType) {
    case PelmoIMModel::Video:
        return QStringLiteral("3");
    case PelmoIMModel::Voice:
        return QStringLiteral("2");
    case PelmoIMModel::File:
        return QStringLiteral("4");
    default:
        return QStringLiteral("1");
    }
}

bool hasAttachment(int contentType)
{
    return contentType == PelmoIMModel::Image || contentType == PelmoIMModel::Voice
        || contentType == PelmoIMModel::Video || contentType == PelmoIMModel::File;
}

void updateRow(const std::shared_ptr<PelmoIMModel> &message)
{
    // The row is found by talkId; without a database nothing is written.
    if (QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule())
        db->updateToDB(message, QVRDBWhere(QStringLiteral("talkId=?"), {message->talkId}));
}

}  // namespace

PelmoIMModule::PelmoIMModule()
    : m_showText([](const QString &text) { DialogUtil::sharedInstance()->showDlgTextOnly(Window::keyWindow(), text); })
{
}

// The upload, network and main-queue callbacks hold only a weak pointer to m_alive. Once the
// module is gone its lock fails, and they leave before using `this`.
PelmoIMModule::~PelmoIMModule()
{
    *m_alive = false;
}

void PelmoIMModule::sendMessage(const std::shared_ptr<PelmoIMModel> &, const QVariant &, std::function<void()>) {}
void PelmoIMModule::sendMessageRetry(const std::shared_ptr<PelmoIMModel> &) {}
void PelmoIMModule::sendMessageRead(const std::shared_ptr<PelmoIMModel> &) {}

void PelmoIMModule::showText(const QString &text) const
{
    // Blank text is dropped, so a caller may pass an error that has no wording.
    if (!text.trimmed().isEmpty() && m_showText)
        m_showText(text);
}

// One message's place in its conversation's queue. While `send` is empty and `dropped` is false
// its upload is still running, and everything behind it waits.
struct PelmoIMModule::Waiting {
    QString conversation;
    std::function<void()> send;  // set once the message may go
    bool dropped = false;        // its upload failed: nothing to send
};

namespace {

QString conversationOf(const PelmoIMModel &message)
{
    // Both ids go into the key, with a separator: friend "12" without a dId gives "12|", and dId
    // "12" without a friend gives "|12", so the two never share a queue.
    return message.friendId + QLatin1Char('|') + message.valueForKey(QStringLiteral("dId")).toString();
}

}  // namespace

// Sends from the front of the queue and stops at the first message still uploading. With a photo
// uploading and a text behind it, nothing goes; once the photo is ready, the photo goes and then
// the text.
void PelmoIMModule::release(const QString &conversation)
{
    auto it = m_waiting.find(conversation);
    while (it != m_waiting.end() && !it->isEmpty() && (it->first()->dropped || it->first()->send)) {
        // The entry leaves the queue before its send runs, so a nested call cannot send it twice.
        const std::shared_ptr<Waiting> next = it->takeFirst();
        if (next->send)
            next->send();
        // Looked up afresh because the send may run callbacks that change m_waiting and make the
        // old iterator invalid.
        it = m_waiting.find(conversation);
    }
    // An empty queue must go: sendMessage takes the mere presence of the key as a sign that
    // something is still waiting.
    if (it != m_waiting.end() && it->isEmpty())
        m_waiting.erase(it);
}

std::shared_ptr<PelmoIMModel> PelmoIMModule::uploadData(qint64 talkId) const
{
    return m_uploadDatas.value(talkKey(talkId));
}

void PelmoIMModule::sendMessage(const std::shared_ptr<PelmoIMModel> &message, const QVariant &file,
                                const std::shared_ptr<ServiceParam> &msgParam,
                                const std::shared_ptr<ServiceParam> &fileParam, FileUploadComplete fileUploadComplete,
                                Complete complete, Failed failed)
{
    // Without a message or its parameters the call ends silently; neither callback runs.
    if (!message || !msgParam)
        return;
    // Kept as JSON before anything can fail, because sendMessageRetry rebuilds the request from
    // it.
    message->param = QVRJSONSerializingDictionary::QVRJSONString(msgParam->getParams());
    if (file.isValid() && !file.isNull()) {
        const auto uploads = FileTransferRegistration::uploadModule();
        if (fileParam)
            fileParam->put(QStringLiteral("fileType"), fileTypeFor(message->contentType));
        const quint64 source = dynamic_cast<TalkData *>(message.get()) ? 1 : 5;
        // A file already on the server is reported before uploadUnknownFile
        // returns its record: that report waits until the record is kept.
        struct Upload {
            PelmoUploadFileModelPtr record;
            std::optional<std::pair<bool, QVRResponsePtr>> early;
        };
        const auto upload = std::make_shared<Upload>();
        const auto waiting = std::make_shared<Waiting>();
        waiting->conversation = conversationOf(*message);
        const std::weak_ptr<bool> alive = m_alive;
        const auto record = uploads ? uploads->uploadUnknownFile(
                                          file, fileParam, source,
                                          [this, alive, upload, waiting, message, msgParam, fileUploadComplete,
                                           complete, failed](bool ok, const PelmoFileModelPtr &, const QVRResponsePtr &r) {
                                              if (!alive.lock())
                                                  return;
                                              if (!upload->record) {
                                                  // Only the outcome is noted here; it is played back
                                                  // below, once the record and the queue entry are in
                                                  // place.
                                                  upload->early = std::pair{ok, r};
                                                  return;
                                              }
                                              afterUpload(ok, message, msgParam, upload->record, r, fileUploadComplete,
                                                          complete, failed, waiting);
                                          })
                                    : nullptr;
        if (!record) {
            // Refused by the upload module (or none): nothing is sent.
            Log::info(QStringLiteral("chat: message %1 not sent: its file could not be taken for upload")
                          .arg(message->talkId));
            // The message never entered the queue on this path, so there is nothing to release.
            fail(message, nullptr, failed);
            message->updateToStorage();
            return;
        }
        upload->record = record;
        // The entry takes its place with no `send` yet, which holds back later messages of the
        // conversation. It must be queued before an early report is handled, since afterUpload
        // sends through the queue.
        m_waiting[waiting->conversation].append(waiting);
        // Links the message to its upload record; sendMessageRetry finds the record by this
        // number.
        message->relateTransportId = quint64(record->transportId());
        message->contentForUploadFile(*record);
        if (upload->early) {
            // Stored here because this branch returns before the shared write at the end.
            message->updateToStorage();
            afterUpload(upload->early->first, message, msgParam, record, upload->early->second, fileUploadComplete,
                        complete, failed, waiting);
            return;
        }
    } else if (const QString conversation = conversationOf(*message); m_waiting.contains(conversation)) {
        // An earlier message of this conversation is still uploading. This one is ready at once
        // but waits its turn, and goes when release reaches it. The queue orders the start of the
        // requests, not the arrival of their answers.
        auto waiting = std::make_shared<Waiting>();
        waiting->conversation = conversation;
        waiting->send = [this, message, msgParam, complete, failed] { _sendMessage(message, msgParam, complete, failed); };
        m_waiting[conversation].append(waiting);
    } else {
        _sendMessage(message, msgParam, complete, failed);
    }
    // Shared by the message still uploading, the one queued and the one already handed to the
    // network.
    message->updateToStorage();
}

// Finishes an upload, good or bad. A first send passes its queue entry; a retry passes none.
void PelmoIMModule::afterUpload(bool ok, const std::shared_ptr<PelmoIMModel> &message,
                                const std::shared_ptr<ServiceParam> &msgParam,
                                const std::shared_ptr<PelmoUploadFileModel> &record, const QVRResponsePtr &response,
                                const FileUploadComplete &fileUploadComplete, const Complete &complete,
                                const Failed &failed, const std::shared_ptr<Waiting> &waiting)
{
    if (!ok || !record) {
        Log::info(QStringLiteral("chat: message %1 not sent: its file upload failed%2")
                      .arg(message->talkId)
                      .arg(response ? QStringLiteral(" (%1)").arg(response->getErrorObject().toString()) : QString()));
        fail(message, response, failed);
        if (waiting) {
            // Marked before release, which would otherwise stop at this entry and hold up every
            // message behind it.
            waiting->dropped = true;
            release(waiting->conversation);
        }
        return;
    }
    // The upload module fills the record's server fields after its report.
    if (response) {
        // Copied by hand so that fileUploadComplete below already sees the server's url and id in
        // the record.
        if (const auto server = std::dynamic_pointer_cast<PelmoFileModel>(
                response->getSingleObject(&PelmoFileModel::staticMetaObject))) {
            record->url = server->url;
            record->id = server->id;
            // An empty value from the server leaves the local one in place; the preview's id and
            // url are taken together or not at all.
            if (!server->mime.isEmpty())
                record->mime = server->mime;
            if (!server->preFileUrl.isEmpty()) {
                record->preFileId = server->preFileId;
                record->preFileUrl = server->preFileUrl;
            }
        }
    }
    // Runs before the send, with the same msgParam that is sent, so whatever it adds goes out with
    // the request. Those additions are not copied to message->param here, which is why a retry
    // calls it again.
    if (fileUploadComplete)
        fileUploadComplete(msgParam, *record);
    if (!waiting) {
        // A retry has no place in the queue and goes out at once.
        _sendMessage(message, msgParam, complete, failed);
        return;
    }
    // Setting `send` marks the entry as ready. If earlier uploads are still running, release
    // leaves it queued until they are done.
    waiting->send = [this, message, msgParam, complete, failed] { _sendMessage(message, msgParam, complete, failed); };
    release(waiting->conversation);
}

QString PelmoIMModule::failureReason(const QVRResponsePtr &error)
{
    // No error object means no reason, which makes keepFailReason clear the old one. Otherwise the
    // most specific text wins: a network error's own reason, then the no-network or connection
    // text; any other error gives its own text, or the connection text when that is blank.
    if (!error)
        return QString();
    if (const auto net = std::dynamic_pointer_cast<QVRNetErrorModel>(error)) {
        if (!net->shownReason.isEmpty())
            return net->shownReason;
        return net->errorCode == QVRNetErrorModel::NoNetwork ? NetErrorHandle::kNoNetworkText
                                                              : NetErrorHandle::kConnectionText;
    }
    const QString text = error->getErrorObject().toString().trimmed();
    return text.isEmpty() ? NetErrorHandle::kConnectionText : text;
}

void PelmoIMModule::fail(const std::shared_ptr<PelmoIMModel> &message, const QVRResponsePtr &error,
                         const Failed &failed)
{
    // The reason is set before the status, so code that reacts to the status change can already
    // read it. The callback comes last and sees both.
    keepFailReason(message, error);
    message->setDataStatuWithKVO(PelmoIMModel::StatuFailed);
    if (failed)
        failed(error);
}

void PelmoIMModule::keepFailReason(const std::shared_ptr<PelmoIMModel> &message, const QVRResponsePtr &error)
{
    message->failReason = failureReason(error);
    // Removing the entry keeps an old reason from being recalled for a later failure that has
    // none.
    if (message->failReason.isEmpty())
        m_failReasons.remove(message->talkId);
    else
        m_failReasons.insert(message->talkId, message->failReason);
}

void PelmoIMModule::recallFailReason(const std::shared_ptr<PelmoIMModel> &message) const
{
    // Gives a failed message its reason back when the object carries none, for example one read
    // anew. A reason already present is kept, and an unknown talkId leaves it empty.
    if (message && message->dataStatu == PelmoIMModel::StatuFailed && message->failReason.isEmpty())
        message->failReason = m_failReasons.value(message->talkId);
}

void PelmoIMModule::_sendMessage(const std::shared_ptr<PelmoIMModel> &message,
                                 const std::shared_ptr<ServiceParam> &msgParam, Complete complete, Failed failed)
{
    const QString key = talkKey(message->talkId);
    // Lets uploadData find the message while its request runs; success and failure both take it
    // out again.
    m_uploadDatas.insert(key, message);
    const auto network = PelmoMainModule::mainModule()->networkModule();
    const std::weak_ptr<bool> alive = m_alive;
    // Serves a failed request and a missing network module alike; in the second case the error is
    // null.
    const auto onFailed = [this, alive, key, message, failed](const QVRResponsePtr &error) {
        Log::info(QStringLiteral("chat: message %1 not sent: %2")
                      .arg(message->talkId)
                      .arg(error ? error->getErrorObject().toString() : QStringLiteral("no network module")));
        // The caller's callback runs even when the module is already gone; the steps after the
        // check need its members.
        if (failed)
            failed(error);
        if (!alive.lock())
            return;
        // A null error gives empty text, so showText displays nothing.
        showText(error ? error->getErrorObject().toString() : QString());
        m_uploadDatas.remove(key);
        keepFailReason(message, error);
        message->setDataStatuWithKVO(PelmoIMModel::StatuFailed);
        updateRow(message);
    };
    if (!network) {
        onFailed(nullptr);
        return;
    }
    network->uploadDataToServer(
        msgParam,
        [this, alive, key, message, complete](const QVRResponsePtr &answer) {
            // The caller gets the answer first, even if the module no longer exists; the
            // bookkeeping below needs it alive.
            if (complete)
                complete(answer, message);
            if (!alive.lock())
                return;
            recordSent(message, answer);
            m_uploadDatas.remove(key);
            // The object's status changes before updateRow, which writes the object as it then
            // stands.
            message->setDataStatuWithKVO(PelmoIMModel::StatuDone);
            updateRow(message);
        },
        onFailed, nullptr, nullptr);
}

// Notes the message just sent under the number the server gave it, so that it can be recognised
// later.
void PelmoIMModule::recordSent(const std::shared_ptr<PelmoIMModel> &message, const QVRResponsePtr &answer)
{
    QVariantMap object;
    if (const auto response = std::dynamic_pointer_cast<PelmoResponseModel>(answer)) {
        // The answer's object may be JSON text or already a map. Anything unreadable ends as an
        // empty map, so no number is found and no record is stored.
        object = response->object.typeId() == QMetaType::QString
            ? QJsonDocument::fromJson(response->object.toString().toUtf8()).object().toVariantMap()
            : response->object.toMap();
    }
    auto record = std::make_shared<PelmoMsgReceivedModel>();
    // A TalkData message takes its number from "sendNo" and belongs to the friend; any other takes
    // "rpId" and belongs to its dId.
    if (const auto talk = std::dynamic_pointer_cast<TalkData>(message)) {
        record->msgType = PelmoMsgReceivedModel::kCategoryChat;
        record->send_no = object.value(QStringLiteral("sendNo")).toString();
        record->belongId = talk->friendId;
    } else {
        record->msgType = 6;
        record->send_no = object.value(QStringLiteral("rpId")).toString();
        record->belongId = message->valueForKey(QStringLiteral("dId")).toString();
    }
    record->setUserMid(message->userMid());
    record->mid = message->mid;
    // The request's own parameters are kept as content, not the server's answer.
    record->content = message->param;
    record->readed = 1;
    record->warn_type = 1;
    // Without a server number there is nothing to recognise later.
    if (!record->send_no.trimmed().isEmpty())
        record->inserToStorage();
}

void PelmoIMModule::storeRow(const std::shared_ptr<PelmoIMModel> &message)
{
    updateRow(message);
}

void PelmoIMModule::failCutSends(const QVRRecordClass &cls,
                                 std::function<void(const std::shared_ptr<PelmoIMModel> &)> lookUp)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    if (!db)
        return;
    // Constants, not bound values: so the partial index of the messages in
    // sending serves the search and the update.
    const QVRDBWhere sending(QStringLiteral("dataStatu=5 and fromSelf=1"));
    // The search must come before the update, after which these rows no longer match the
    // condition.
    const auto cut = db->search(cls, sending);
    db->updateToDB(cls, QStringLiteral("dataStatu=6"), sending);
    const QString me = PelmoMainModuleProtocol::currentMid();
    QList<std::shared_ptr<PelmoIMModel>> asked;
    for (const auto &record : cut) {
        auto message = std::dynamic_pointer_cast<PelmoIMModel>(record);
        // The update covers the rows of every user in the table, but only the current user's
        // messages are passed to lookUp.
        if (!message || message->userMid() != me)
            continue;
        // The objects were read before the update and still carry the old status, so it is set on
        // them as well.
        message->setDataStatu(PelmoIMModel::StatuFailed);
        asked.append(message);
    }
    if (asked.isEmpty() || !lookUp)
        return;
    const std::weak_ptr<bool> alive = m_alive;
    // Runs later on the main queue, after this call has returned. The lambda owns the messages, so
    // they last until then.
    dispatchMainAsync([alive, asked, lookUp] {
        if (!alive.lock())
            return;
        for (const auto &message : asked)
            lookUp(message);
    });
}

void PelmoIMModule::sendMessageRetry(const std::shared_ptr<PelmoIMModel> &message,
                                     FileUploadComplete fileUploadComplete, Complete complete, Failed failed)
{
    if (!message)
        return;
    message->setDataStatuWithKVO(PelmoIMModel::StatuSending);
    // The saved JSON becomes the request again; text that does not parse gives an empty set of
    // parameters.
    const auto msgParam =
        ServiceParam::initWithParams(QJsonDocument::fromJson(message->param.toUtf8()).object().toVariantMap());
    // Without an attachment there is no upload to check, so the message goes straight out.
    if (!hasAttachment(message->contentType)) {
        _sendMessage(message, msgParam, complete, failed);
        return;
    }
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    const auto record = db ? db->searchSingle<PelmoUploadFileModel>(QVRDBWhere(
                                 QStringLiteral("transportId=?"), {QString::number(message->relateTransportId)}))
                           : nullptr;
    if (!record) {
        // The upload record is gone: nothing could ever finish this send.
        fail(message, nullptr, failed);
        return;
    }
    // Status 3 is handled as a finished upload: the file is not sent again, only the message.
    if (record->transportStatus() == 3) {
        if (fileUploadComplete)
            fileUploadComplete(msgParam, *record);
        _sendMessage(message, msgParam, complete, failed);
        return;
    }
    const auto uploads = FileTransferRegistration::uploadModule();
    // Without an upload module the message returns to failed instead of staying in the sending
    // state set above.
    if (!uploads) {
        fail(message, nullptr, failed);
        return;
    }
    const std::weak_ptr<bool> alive = m_alive;
    // No queue entry is passed on, so on success the message is sent at once, whatever else is
    // waiting in its conversation.
    uploads->uploadFileRetry(record, [this, alive, record, message, msgParam, fileUploadComplete, complete,
                                      failed](bool ok, const PelmoFileModelPtr &, const QVRResponsePtr &r) {
        if (!alive.lock())
            return;
        afterUpload(ok, message, msgParam, record, r, fileUploadComplete, complete, failed);
    });
}
