/*
 * Composes, stores, sends and resends one-to-one messages, pages their history and reports
 * received ones as read. A send writes its record first and then passes through the shared
 * pipeline; one that ends without an answer is looked up in the server's history and settled as
 * sent if found there. Read reports go through an outbox on a serial queue, and the entry id kept
 * on the chat record stops a second report. Received rows are marked read after their reports are
 * stored, and correctionLaunching() repairs what an ended process left between those steps.
 */
#include "ChatModule.h"

#include "Profession/Message/Model/ChatRemindData.h"
#include "Profession/Message/Model/TalkData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "UIKit/QVRImageSelectResult.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

#include <QDateTime>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <algorithm>

namespace {

QVRDBHelper *db()
{
    return PelmoMainModule::mainModule()->dbModule();
}

QString mid()
{
    return PelmoMainModuleProtocol::currentMid();
}

QString nowMs()
{
    return QString::number(QDateTime::currentSecsSinceEpoch() * 1000);
}

// One above the number, as 64-bit decimal; "1" for none.
QString nextNumber(const QString &highest)
{
    // "41" gives "42"; an empty or non-numeric text fails to convert and gives "1".
    bool ok = false;
    const qint64 value = highest.toLongLong(&ok);
    return QString::number(ok ? value + 1 : 1);
}

// The message's own id, made once per message the member sends: every
// resend carries it, so the server answers a repeat as the first send.
QString newGlobalMsgId()
{
    // Id128 writes the id as 32 hexadecimal digits without braces or dashes.
    return QUuid::createUuid().toString(QUuid::Id128);
}

// How many history pages a look-up for a cut-off send reads at most.
constexpr int kLookUpPages = 5;

QSize pictureSize(const QVariant &file)
{
    // The picture may come as a plain image or as a picker result. Anything else gives an invalid
    // size whose height is negative, which the caller's height test rejects.
    if (file.typeId() == QMetaType::QImage)
        return file.value<QImage>().size();
    if (file.canConvert<QVRImageSelectResultPtr>()) {
        if (const auto picked = file.value<QVRImageSelectResultPtr>())
            return picked->image().size();
    }
    return {};
}

}  // namespace

ChatModule::ChatModule() = default;
ChatModule::~ChatModule() = default;

std::shared_ptr<TalkData> ChatModule::createIMModel(const QString &friendId, int contentType) const
{
    auto talk = std::make_shared<TalkData>();
    // The partner goes into me_id and the login member into friend_id, the arrangement
    // ChatMessageHandle::talkOf() recognises as a message from oneself.
    talk->me_id = friendId;
    talk->friend_id = mid();
    talk->readed = true;
    talk->fromSelf = true;
    talk->friendId = friendId;
    talk->mid = mid();
    // Marks a record that is not stored yet; sendMessage() gives it a real id before inserting it.
    talk->talkId = -1;
    QString highest;
    if (QVRDBHelper *d = db()) {
        // The "+0" makes the database compare numbers: as text "9" would rank above "10" and the
        // next number would be 10 again.
        if (const auto last = d->searchSingle<TalkData>(
                QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {mid(), friendId}),
                QStringLiteral("sendNo+0 desc")))
            highest = last->sendNo;
    }
    talk->sendNo = nextNumber(highest);
    talk->time = nowMs();
    talk->contentType = contentType;
    talk->type = TalkData::typeCode(contentType);
    return talk;
}

void ChatModule::sendMessage(const std::shared_ptr<PelmoIMModel> &message, const QVariant &file,
                             std::function<void()> complete)
{
    const auto talk = std::dynamic_pointer_cast<TalkData>(message);
    if (!talk)
        return;
    talk->local = true;
    talk->setDataStatu(PelmoIMModel::StatuSending);
    // Fresh even when the message was copied from another (a forward).
    talk->globalMsgId = newGlobalMsgId();
    if (QVRDBHelper *d = db())
        talk->talkId = d->newIdforTable(QStringLiteral("TalkData"));
    talk->setPrimaryKey(QString());
    if (!talk->insertNewKeyedToStorage(QStringLiteral("talkId"))) {
        // Never sent without its row: the screen shows it failed.
        talk->setDataStatu(PelmoIMModel::StatuFailed);
        return;
    }
    // The list row is refreshed between the insert and the send, so the conversation shows the
    // message while it is still on its way.
    updatePelmoList(talk);
    sendThrough(talk, file, std::move(complete), false);
}

void ChatModule::sendMessageRetry(const std::shared_ptr<PelmoIMModel> &message)
{
    const auto talk = std::dynamic_pointer_cast<TalkData>(message);
    // A message being sent already is not sent again beside it.
    if (!talk || talk->dataStatu == PelmoIMModel::StatuSending || uploadData(talk->talkId))
        return;
    if (talk->globalMsgId.isEmpty()) {
        // Stored before messages had their id: it gets one now, kept for
        // every later resend.
        talk->globalMsgId = newGlobalMsgId();
        QVariantMap kept = QJsonDocument::fromJson(talk->param.toUtf8()).object().toVariantMap();
        // The stored request has the message text baked in, so the text is rebuilt to include the
        // new id. A request without content is left alone; for a file message the content is put
        // in after the upload.
        if (kept.contains(QStringLiteral("content"))) {
            kept.insert(QStringLiteral("content"), talk->toJSONText());
            talk->param = QVRJSONSerializingDictionary::QVRJSONString(kept);
        }
        storeRow(talk);
    }
    sendThrough(talk, QVariant(), nullptr, true);
}

void ChatModule::lookUpSent(const std::shared_ptr<TalkData> &talk, const QVariant &preId, int pagesLeft)
{
    // Without its own id the message could not be told from another with the same text, so nothing
    // is asked.
    if (!talk || talk->globalMsgId.isEmpty() || talk->friendId.isEmpty())
        return;
    // The answer may arrive after this module is gone. The weak token is tested before a member is
    // touched.
    const std::weak_ptr<bool> alive = aliveToken();
    loadDatasFromService(
        talk->friendId, QVariant(), preId,
        [this, alive, talk, pagesLeft](const QList<std::shared_ptr<RemoteTalkData>> &page, const QVRResponsePtr &) {
            // A resend running meanwhile settles the message itself.
            if (!alive.lock() || page.isEmpty() || talk->dataStatu != PelmoIMModel::StatuFailed
                || uploadData(talk->talkId))
                return;
            for (const auto &remote : page) {
                if (remote->globalMsgId == talk->globalMsgId) {
                    takeAsSent(talk, *remote);
                    return;
                }
            }
            // Older pages only while they may still hold it: it was made
            // after the message was composed.
            const auto &oldest = page.first();
            // For a message composed at 1000, a page whose oldest record is from 1500 leads to the
            // next older page, while one reaching back to 900 ends the search. The count starts at
            // 5 and the test is above 1, so at most five pages are read.
            if (pagesLeft > 1 && oldest->sendTime.toLongLong() >= talk->time.toLongLong())
                lookUpSent(talk, oldest->sendNo.toLongLong(), pagesLeft - 1);
        });
}

void ChatModule::takeAsSent(const std::shared_ptr<TalkData> &talk, const RemoteTalkData &remote)
{
    Log::info(QStringLiteral("chat: message %1 had reached the server; taken as sent").arg(talk->talkId));
    // The server's answer to the send, as it would have come.
    auto answer = std::make_shared<PelmoResponseModel>();
    answer->object = QVariantMap{{QStringLiteral("sendNo"), remote.sendNo}, {QStringLiteral("sendTime"), remote.sendTime}};
    // The record takes the server's number and time before it is noted as sent, shown as done and
    // stored, so the stored row holds the final values.
    TalkData::uploadComplete(answer, talk);
    recordSent(talk, answer);
    talk->setDataStatuWithKVO(PelmoIMModel::StatuDone);
    storeRow(talk);
}

void ChatModule::sendThrough(const std::shared_ptr<TalkData> &talk, const QVariant &file,
                             std::function<void()> complete, bool retry)
{
    const int ct = talk->contentType;
    // A retry passes no file, so even a picture or voice message gets its content below from what
    // the record already holds.
    const bool withFile = file.isValid() && !file.isNull();
    auto msgParam = ServiceParam::param(kSendCode);
    msgParam->put(QStringLiteral("userId"), mid());
    msgParam->put(QStringLiteral("toMan"), talk->friendId);
    const int code = talk->type.toInt();
    // Written with six decimals, so 3.5 is sent as "3.500000"; the voice upload further down cuts
    // the same value to "3".
    if (code == 2 || code == 3)
        msgParam->put(QStringLiteral("playTime"), QString::number(double(talk->vs), 'f', 6));
    // A message with a file has no content yet, because its text must describe the uploaded file;
    // afterUpload adds it then.
    if (ct == PelmoIMModel::Text || ct == PelmoIMModel::Place || ct == PelmoIMModel::Link || !withFile)
        msgParam->put(QStringLiteral("content"), talk->toJSONText());

    std::shared_ptr<ServiceParam> fileParam;
    switch (ct) {
    case PelmoIMModel::Video:
        fileParam = ServiceParam::param(kVideoUploadCode);
        break;
    case PelmoIMModel::Voice:
        fileParam = ServiceParam::param(kVoiceUploadCode);
        fileParam->put(QStringLiteral("playTime"), QString::number(qint64(talk->vs)));
        break;
    case PelmoIMModel::Image: {
        fileParam = ServiceParam::param(kImageUploadCode);
        const QSize size = pictureSize(file);
        // Avoids a division by zero and skips pictures without a usable size. A picture of 800 by
        // 600 gives "1.333333".
        if (size.height() > 0)
            talk->picRadio = QString::number(double(size.width()) / double(size.height()), 'f', 6);
        break;
    }
    case PelmoIMModel::File:
        fileParam = ServiceParam::param(kFileUploadCode);
        break;
    default:
        break;
    }

    // The callbacks hold the record weakly, so a long upload does not keep it alive by itself;
    // they do nothing once it is gone.
    const std::weak_ptr<TalkData> weakTalk = talk;
    const FileUploadComplete afterUpload = [weakTalk](const std::shared_ptr<ServiceParam> &param,
                                                     const PelmoUploadFileModel &record) {
        const auto talk = weakTalk.lock();
        if (!talk)
            return;
        // The record must take in the upload's result before it is turned into JSON, otherwise the
        // content would go out without the file's details.
        talk->uploadFileFinish(record);
        param->put(QStringLiteral("content"), talk->toJSONText());
    };
    const Complete done = [complete](const QVRResponsePtr &answer, const std::shared_ptr<PelmoIMModel> &message) {
        TalkData::uploadComplete(std::dynamic_pointer_cast<PelmoResponseModel>(answer),
                                 std::dynamic_pointer_cast<TalkData>(message));
        if (complete)
            complete();
    };
    const std::weak_ptr<bool> alive = aliveToken();
    const Failed failed = [this, alive, weakTalk](const QVRResponsePtr &error) {
        // The type tells the cases apart: a response model means the server replied and its text
        // is shown, while another kind of error leaves the outcome open and leads to the look-up.
        const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
        if (answer)
            showText(answer->msg);
        // No answer (time-out, lost answer): the server may have taken it.
        // Asked once the pipeline has marked it failed.
        else if (error && alive.lock()) {
            // Put off to a later turn because lookUpSent() gives up unless the message is already
            // marked failed.
            dispatchMainAsync([this, alive, weakTalk] {
                if (alive.lock())
                    lookUpSent(weakTalk.lock(), QVariant(), kLookUpPages);
            });
        }
    };
    // A retry hands over just the record and the callbacks, without the parameters built above.
    // This is why sendMessageRetry() corrects the request stored in the record beforehand.
    if (retry)
        PelmoIMModule::sendMessageRetry(talk, afterUpload, done, failed);
    else
        PelmoIMModule::sendMessage(talk, file, msgParam, fileParam, afterUpload, done, failed);
}

void ChatModule::correctionLaunching()
{
    // Needs the database alone, so it comes before the cut-off sends, whose look-ups wait for the
    // network.
    markReportedRead();
    failCutSends(QVRRecordClass::of<TalkData>(), [this](const std::shared_ptr<PelmoIMModel> &message) {
        lookUpSent(std::dynamic_pointer_cast<TalkData>(message), QVariant(), kLookUpPages);
    });
}

void ChatModule::markReportedRead()
{
    QVRDBHelper *d = db();
    const QString member = mid();
    if (!d || member.isEmpty())
        return;
    // A received message whose report was handed to the outbox (its chat
    // record keeps the entry's id) is read, whatever a killed process left.
    const QString reported = QStringLiteral(
        "userMid=? and readed=0 and msgType=? and exists (select 1 from TalkData t where t.userMid=? and "
        "t.sendNo=PelmoMsgReceivedModel.send_no and t.friendId=PelmoMsgReceivedModel.belongId and t.dataStatu=0 "
        "and t.relateTransportId+0>0)");
    const QVariantList values{member, PelmoMsgReceivedModel::kCategoryChat, member};
    d->inTransaction(
        [&](QVRDatabase *connection, bool *rollback) {
            if (!connection)
                return;
            // With the stored counts of their conversation rows.
            QList<std::shared_ptr<PelmoMsgReceivedModel>> rows;
            // The conversations are collected before the update, since afterwards their rows no
            // longer match readed=0 and could not be found.
            auto rs = connection->executeQuery(
                QStringLiteral("select distinct belongId from PelmoMsgReceivedModel where ") + reported, values);
            while (rs && rs->next()) {
                auto row = std::make_shared<PelmoMsgReceivedModel>();
                row->msgType = PelmoMsgReceivedModel::kCategoryChat;
                row->belongId = rs->stringForColumnIndex(0);
                rows.append(row);
            }
            // Ends the query before the same connection writes to the table it was reading.
            rs.reset();
            if (rows.isEmpty())
                return;
            if (!connection->executeUpdate(
                    QStringLiteral("update PelmoMsgReceivedModel set readed=1 where ") + reported, values)) {
                *rollback = true;
                return;
            }
            // Counts are taken after the marks in the same transaction, so a conversation row
            // cannot show a number that disagrees with its messages.
            PelmoMsgGroupData::storeUnreadCounts(connection, member, rows);
        },
        QStringLiteral("PelmoMsgReceivedModel"));
}

void ChatModule::setFileDownloadMark(qint64 talkId, const QString &isDownload)
{
    // The member is part of the condition, so a talkId belonging to another login on this device
    // is not changed.
    if (QVRDBHelper *d = db())
        d->executeSQL(QStringLiteral("update TalkData set isDownload=? where userMid=? and talkId=?"),
                      {isDownload, mid(), talkId}, QStringLiteral("TalkData"));
}

void ChatModule::loadDatasFromDB(const QString &friendId, qint64 offset, Page complete)
{
    // Wraps the fuller overload and drops the time of the message before the page.
    loadDatasFromDB(friendId, offset, [complete](const QList<std::shared_ptr<TalkData>> &messages, qint64) {
        if (complete)
            complete(messages);
    });
}

void ChatModule::loadDatasFromDB(const QString &friendId, qint64 offset, PageAfter complete)
{
    QVRDBHelper *d = db();
    if (friendId.isEmpty() || !d)
        return;
    const std::weak_ptr<bool> alive = aliveToken();
    d->searchCallback(
        QVRRecordClass::of<TalkData>(),
        QVRDBWhere(QVariantMap{{QStringLiteral("friendId"), friendId}, {QStringLiteral("userMid"), mid()}}),
        QStringLiteral("talkId+0 desc"), int(offset), kPageSize + 1,
        [this, alive, complete, offset, friendId](QVRDBMapper::Records rows) {
            // One more than the page: the message before it, for its time only.
            const auto earlier = rows.size() > kPageSize ? std::dynamic_pointer_cast<TalkData>(rows.takeLast()) : nullptr;
            const qint64 timeBefore = earlier ? earlier->time.toLongLong() : -1;
            // Voice messages are reported when played.
            const auto reportsShown = [](const TalkData &talk) {
                // Leaves out the member's own messages, those already marked as reported (2) and
                // type "2", which waits until it is played.
                return !talk.fromSelf && talk.reachStatu != 2 && talk.type != QLatin1String("2");
            };
            // The first page's reports go with those of every message waiting
            // in the chat, in one write, off the main thread: a kill after
            // the first of them is sent leaves none of the others unstored.
            bool reported = false;
            // Later pages skip the waiting messages and report their own rows on the main thread
            // below.
            QVRDBHelper *store = offset == 0 ? db() : nullptr;
            if (const auto owner = alive.lock(); owner && store) {
                const auto waiting =
                    store->search<PelmoMsgReceivedModel>(waitingIn(friendId), QString(), 0, 10000);
                QList<std::shared_ptr<TalkData>> shown;
                for (const auto &row : std::as_const(rows))
                    if (const auto talk = std::dynamic_pointer_cast<TalkData>(row); talk && reportsShown(*talk))
                        shown.append(talk);
                if (!waiting.isEmpty()) {
                    // Waiting and shown messages go in one call, because a waiting message is
                    // often on the page too and must produce a single report.
                    readTalks(waiting, shown);
                    reported = true;
                }
            }
            dispatchMainAsync([this, alive, complete, rows, reported, reportsShown, timeBefore] {
                if (!alive.lock())
                    return;
                QList<std::shared_ptr<TalkData>> page;
                QList<std::shared_ptr<TalkData>> unread;
                // Read backwards: the query gave the newest first, the screen takes the oldest
                // first.
                for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
                    auto talk = std::dynamic_pointer_cast<TalkData>(*it);
                    if (!talk)
                        continue;
                    // A message still uploading is replaced by the object the upload works on, so
                    // the screen follows its changes and not a stale copy from the database.
                    if (const auto live = std::dynamic_pointer_cast<TalkData>(uploadData(talk->talkId)))
                        talk = live;
                    recallFailReason(talk);
                    if (reportsShown(*talk))
                        unread.append(talk);
                    page.append(talk);
                }
                // Skipped when the bulk above has taken these rows along.
                if (!reported)
                    readTalks(unread);
                if (complete)
                    complete(page, timeBefore);
            });
        });
}

void ChatModule::loadDatasFromService(const QString &friendId, const QVariant &nextId, const QVariant &preId,
                                      History complete)
{
    auto param = ServiceParam::param(kHistoryCode);
    param->setPrevId(preId);
    param->setNextId(nextId);
    param->put(QStringLiteral("toMan"), friendId);
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network) {
        // This answer comes at once, before the method returns; both arguments are empty, unlike a
        // failed request, which passes its error.
        if (complete)
            complete({}, nullptr);
        return;
    }
    network->downloadDataFromServer(
        param, nullptr,
        [complete](const QVRResponsePtr &answer, const QByteArray &) {
            QList<std::shared_ptr<RemoteTalkData>> records;
            if (answer) {
                for (const auto &item : answer->getArrayObjects(&RemoteTalkData::staticMetaObject).value_or(QList<QVRJsonModelPtr>())) {
                    if (auto remote = std::dynamic_pointer_cast<RemoteTalkData>(item))
                        records.append(remote);
                }
            }
            // Ids are compared as numbers, so "10" follows "9". lookUpSent() depends on this order
            // to find the oldest record of a page.
            std::stable_sort(records.begin(), records.end(), [](const auto &a, const auto &b) {
                return a->msgId.toLongLong() < b->msgId.toLongLong();
            });
            const QString me = mid();
            for (const auto &remote : records) {
                remote->configureContentType();
                if (remote->me_id == me) {
                    remote->fromSelf = true;
                    remote->friendId = remote->friend_id;
                } else {
                    remote->fromSelf = false;
                    remote->friendId = remote->me_id;
                }
                remote->mid = me;
            }
            if (complete)
                complete(records, answer);
        },
        [complete](const QVRResponsePtr &error) {
            if (complete)
                complete({}, error);
        });
}

namespace {

PelmoMsgSenderModule::Publication readReport(const QString &friendId, const QString &content,
                                             PelmoMsgSenderModuleProtocol::Complete done)
{
    auto param = ServiceParam::param(ChatModule::kReadReportCode);
    param->put(QStringLiteral("userId"), mid());
    param->put(QStringLiteral("toMan"), friendId);
    param->put(QStringLiteral("content"), content);
    // Runs on the outbox entry made for this report. The retry flag leaves repeating a failed
    // report to the outbox, which is why readTalks() does not hand over a message twice.
    const auto setup = [](const std::shared_ptr<PelmoMsgSenderModel> &entry) {
        entry->msgType = ChatModule::kReadReportMsgType;
        entry->failedAutoRetry = true;
    };
    return {param, setup, std::move(done)};
}

// The second send number a message may carry, reported as well.
QString secondReport(const TalkData &message)
{
    const QString second = message.is_time_show.trimmed();
    // "88" gives "88|3"; an empty text or "0" means there is no second number and gives an empty
    // result.
    return second.isEmpty() || second == QLatin1String("0") ? QString() : second + QStringLiteral("|3");
}

}  // namespace

void ChatModule::readTalk(const std::shared_ptr<TalkData> &message)
{
    readTalks(QList<std::shared_ptr<TalkData>>{message});
}

std::mutex &ChatModule::reportingLock()
{
    // The lock, the key set and the queue are function statics, so several ChatModule objects
    // share them and cannot report the same message side by side.
    static std::mutex lock;
    return lock;
}

QSet<QString> &ChatModule::reporting()
{
    static QSet<QString> keys;
    return keys;
}

std::shared_ptr<DispatchQueue> ChatModule::readReportQueue()
{
    // Being serial, the queue stores bulks in the order they were handed over; the stored
    // callbacks and the later read marks rely on that.
    static const std::shared_ptr<DispatchQueue> queue = DispatchQueue::createSerial(QStringLiteral("ChatReadReports"));
    return queue;
}

void ChatModule::readTalks(const QList<std::shared_ptr<TalkData>> &messages, Stored stored)
{
    // A received message whose report was handed to the outbox once (its
    // entry id kept here or on its stored record, which a screen's copy may
    // not have yet) is never handed again: the outbox resends it itself.
    const QHash<QString, std::shared_ptr<TalkData>> records = storedReceived(messages);
    QList<qint64> kept;  // the entries of those handed already
    const auto handed = [&](const TalkData &message, const QString &key) {
        if (message.fromSelf)
            return false;
        const auto it = records.constFind(key);
        // The id on the message wins, then the one on its stored record; 0 means no report was
        // handed over. A positive id is also added to kept, so this test has an effect besides its
        // answer.
        const quint64 entry = message.relateTransportId > 0 ? message.relateTransportId
                              : it != records.cend()        ? (*it)->relateTransportId
                                                            : 0;
        if (entry > 0)
            kept.append(qint64(entry));
        return entry > 0;
    };
    QList<std::shared_ptr<TalkData>> due;
    QStringList keys;
    // A message whose report is on its way has no entry id yet. Held until
    // this bulk is on the queue: a later bulk never goes before it.
    std::unique_lock lock(reportingLock());
    for (const auto &message : messages) {
        // Without a send number there is nothing to report, and the key would be shared by all
        // such messages of the partner.
        if (!message || message->sendNo.trimmed().isEmpty())
            continue;
        // Partner, bar, send number: the same form as the keys of storedReceived(), so the two can
        // be compared directly.
        const QString key = message->friendId + QLatin1Char('|') + message->sendNo;
        // Catches a repeat within this list as well, since the key of the first copy is already in
        // the set.
        if (handed(*message, key) || reporting().contains(key))
            continue;
        reporting().insert(key);
        keys.append(key);
        due.append(message);
    }
    if (!kept.isEmpty()) {
        // Their entries stay in the outbox; one a killed process left failed
        // (and the launch's resend did not take) goes again now, before
        // these messages are taken as read.
        readReportQueue()->async([alive = aliveToken(), kept] {
            const auto outbox =
                std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
            if (alive.lock() && outbox)
                outbox->resendFailed(kept);
        });
    }
    if (due.isEmpty()) {
        // Behind the reports on their way, so that they are stored first.
        if (stored)
            readReportQueue()->async([stored] { stored({}); });
        return;
    }
    // What each report needs, taken here: the records stay with their thread.
    struct Report {
        std::shared_ptr<TalkData> message;
        qint64 talkId;
        bool own;
        QString friendId;
        QString content;
        QString second;
    };
    QList<Report> reports;
    reports.reserve(due.size());
    // The message pointer is carried along but not read on the queue; its fields are copied now
    // because the screen may change them on its own thread.
    for (const auto &message : std::as_const(due))
        reports.append({message, message->talkId, message->fromSelf, message->friendId,
                        message->sendNo + QStringLiteral("|3"), secondReport(*message)});
    // The outbox's writes go on a queue of their own, not the main thread;
    // the entries and the chat records' entry ids are one write, and the
    // read marks of the ended reports one more.
    readReportQueue()->async([alive = aliveToken(), reports, keys, stored] {
        // Takes the lock that readTalks() holds until it returns. The lock is not recursive, so
        // this must run on the queue's thread and not within the call that queued it.
        const auto forget = [keys] {
            std::lock_guard lock(reportingLock());
            for (const QString &key : keys)
                reporting().remove(key);
        };
        // Holds the keys of the whole bulk and is handed to stored when not one of its reports
        // could be kept.
        const QSet<QString> none(keys.cbegin(), keys.cend());
        const auto outbox =
            std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
        if (!alive.lock() || !outbox) {
            // The keys must be released on this path too, or these messages would count as being
            // reported for the rest of the process.
            forget();
            if (stored)
                stored(none);
            return;
        }
        struct Ending {
            QList<qint64> read;
            qsizetype waiting = 0;
        };
        auto ending = std::make_shared<Ending>();
        // Counted before the batch is handed over, so an early completion cannot take itself for
        // the last one.
        for (const Report &report : reports)
            if (!report.own && report.talkId > 0)
                ++ending->waiting;
        auto done = [ending](qint64 talkId) {
            ending->read.append(talkId);
            // The first reports to end just add their ids. With three waiting, the third triggers
            // one update for ids such as 4, 5, 6 instead of three separate writes.
            if (ending->read.size() < ending->waiting)
                return;
            const QList<qint64> read = ending->read;
            readReportQueue()->async([read] {
                QVRDBHelper *d = db();
                QStringList ids;
                for (qint64 id : read)
                    ids.append(QString::number(id));
                // Local ids of stored records, never outside input.
                if (d)
                    d->updateToDB(QVRRecordClass::of<TalkData>(), QStringLiteral("reachStatu=2"),
                                  QVRDBWhere(QStringLiteral("talkId in (%1)").arg(ids.join(QLatin1Char(',')))));
            });
        };
        QList<PelmoMsgSenderModule::Publication> batch;
        QList<qsizetype> firsts;  // each report's own entry in the batch
        for (const Report &report : reports) {
            PelmoMsgSenderModuleProtocol::Complete complete;
            if (!report.own && report.talkId > 0)
                complete = [done, talkId = report.talkId](bool, const QVRResponsePtr &) { done(talkId); };
            // A message may add two entries, so positions differ from those in reports. If the
            // first of two has a second number, the batch is first, its second, then the other,
            // and firsts holds 0 and 2.
            firsts.append(batch.size());
            batch.append(readReport(report.friendId, report.content, std::move(complete)));
            if (!report.second.isEmpty())
                batch.append(readReport(report.friendId, report.second, nullptr));
        }
        // A kill cannot leave an entry without its record's id, which would
        // report the message again at the next opening.
        const auto entries = outbox->sendMsgs(
            batch, [&](QVRDatabase *connection, const QList<std::shared_ptr<PelmoMsgSenderModel>> &made) {
                for (qsizetype i = 0; i < reports.size(); ++i) {
                    // Messages that are not stored locally have no row to carry the entry id.
                    if (reports.at(i).talkId <= 0)
                        continue;
                    if (!connection->executeUpdate(
                            QStringLiteral("update TalkData set relateTransportId=? where talkId=?"),
                            {QString::number(made.at(firsts.at(i))->transportId()), reports.at(i).talkId}))
                        return false;
                }
                return true;
            });
        QList<QPair<std::shared_ptr<TalkData>, quint64>> held;
        // No entries means the write failed; held stays empty and the messages keep no id, so they
        // can be reported again.
        for (qsizetype i = 0; i < reports.size() && !entries.isEmpty(); ++i)
            held.append({reports.at(i).message, quint64(entries.at(firsts.at(i))->transportId())});
        // The ids are set where the screen uses its objects, and the keys are released after that.
        // In the other order there would be a moment with neither key nor id, in which the message
        // could be reported twice.
        dispatchMainAsync([held, forget] {
            for (const auto &[message, transportId] : held)
                message->relateTransportId = transportId;
            forget();
        });
        // It is all or nothing: either the keys of the whole bulk are returned as not stored, or
        // none.
        if (stored)
            stored(entries.isEmpty() ? none : QSet<QString>());
    });
}

void ChatModule::updatePelmoList(const std::shared_ptr<TalkData> &message)
{
    PelmoMsgGroupData::updateChatRow(message);
}

QVRDBWhere ChatModule::waitingIn(const QString &friendId)
{
    // Rows with another warn_type do not count as waiting, among them the lines made by
    // simulateChatSystemMsg().
    return QVRDBWhere(QStringLiteral("userMid=? and readed=0 and warn_type=1 and msgType=? and belongId=?"),
                      {mid(), PelmoMsgReceivedModel::kCategoryChat, friendId});
}

void ChatModule::readTalks(const QList<std::shared_ptr<PelmoMsgReceivedModel>> &messages)
{
    readTalks(messages, {});
}

void ChatModule::readTalks(const QList<std::shared_ptr<PelmoMsgReceivedModel>> &messages,
                           const QList<std::shared_ptr<TalkData>> &shown)
{
    QList<std::shared_ptr<TalkData>> talks;
    for (const auto &message : messages) {
        if (const auto talk = ChatMessageHandle::talkOf(message))
            talks.append(talk);
    }
    // The stored chat record stands for its message: its entry id keeps the
    // report from going twice (a page in view reports it too), and its read
    // mark is written when the report ends. One reported already is left.
    const QHash<QString, std::shared_ptr<TalkData>> stored = storedReceived(talks);
    // The shown copies first: they keep the entry ids of their reports.
    QList<std::shared_ptr<TalkData>> due = shown;
    due.reserve(shown.size() + talks.size());
    for (const auto &talk : std::as_const(talks)) {
        // Without a stored record the parsed message itself is reported; with one, the record is
        // used unless it is already marked 2.
        const auto it = stored.constFind(talk->friendId + QLatin1Char('|') + talk->sendNo);
        if (it == stored.cend())
            due.append(talk);
        else if ((*it)->reachStatu != 2)
            due.append(*it);
    }
    // Marked read only once their reports are in the outbox: killed in
    // between, they still wait, or their reports are resent at the launch.
    // One whose report could not be stored waits for the next reading, also
    // when another bulk on its way took it (its record tells, read after).
    const auto receive =
        std::dynamic_pointer_cast<PelmoMsgReceiveModule>(PelmoMainModule::mainModule()->msgReceiveModule());
    readTalks(due, [receive, messages, talks](const QSet<QString> &unstored) {
        if (!receive)
            return;
        QSet<QString> waiting = unstored;
        // Read again at this point, since the entry ids may have been written after the first
        // look-up, by this bulk or by one before it.
        const QHash<QString, std::shared_ptr<TalkData>> now = storedReceived(talks);
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if ((*it)->relateTransportId == 0 && (*it)->reachStatu != 2 && !(*it)->sendNo.trimmed().isEmpty())
                waiting.insert(it.key());
        QList<std::shared_ptr<PelmoMsgReceivedModel>> read;
        // belongId and send_no form the same key as friendId and sendNo. With numbers 5 and 6 read
        // and "9|6" left waiting, only 5 is marked and 6 is taken up at the next reading.
        for (const auto &message : messages)
            if (message && !waiting.contains(message->belongId + QLatin1Char('|') + message->send_no))
                read.append(message);
        if (!read.isEmpty())
            receive->readMessages(read);
    });
}

QHash<QString, std::shared_ptr<TalkData>> ChatModule::storedReceived(const QList<std::shared_ptr<TalkData>> &talks)
{
    QHash<QString, std::shared_ptr<TalkData>> found;
    QVRDBHelper *d = db();
    if (!d)
        return found;
    constexpr qsizetype kChunk = 400;  // bound values per query, well below SQLite's limit
    for (qsizetype from = 0; from < talks.size(); from += kChunk) {
        // Leads the bound values of a chunk; the own messages skipped below add neither a value
        // nor a mark, so the two lists stay equal in step.
        QVariantList values{mid(), 0};
        QStringList marks;
        for (const auto &talk : talks.mid(from, kChunk)) {
            if (!talk || talk->fromSelf)
                continue;
            values.append(talk->sendNo);
            marks.append(QStringLiteral("?"));
        }
        // A chunk made up of own messages leaves no numbers to ask for, so the query is skipped.
        if (marks.isEmpty())
            continue;
        const auto rows = d->search<TalkData>(
            QVRDBWhere(QStringLiteral("userMid=? and dataStatu=? and sendNo in (%1)").arg(marks.join(QLatin1Char(','))),
                       values));
        // The query matches by number alone. Two partners may both have a message 15, and the keys
        // "A|15" and "B|15" keep them apart.
        for (const auto &row : rows)
            if (row && !row->fromSelf)
                found.insert(row->friendId + QLatin1Char('|') + row->sendNo, row);
    }
    return found;
}

void ChatModule::changeChatRemind(qint64 remind, const QString &member, const QString &friendId)
{
    QVRDBHelper *d = db();
    if (!d)
        return;
    auto record = d->searchSingle<ChatRemindData>(
        QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {member, friendId}), QString(), true);
    if (record) {
        // An unchanged setting is not written again.
        if (record->remind != remind) {
            record->remind = remind;
            record->updateToStorage();
        }
        return;
    }
    record = std::make_shared<ChatRemindData>();
    record->setUserMid(member);
    record->friendId = friendId;
    record->remind = remind;
    record->inserToStorage();
    // The conversation row had no setting to refer to until now, so the new one is attached to it;
    // later changes go through the branch above.
    if (auto row = d->searchSingle<PelmoMsgGroupData>(
            QVRDBWhere(QStringLiteral("userMid=? and friendId=? and dataType=?"),
                       {member, friendId, PelmoMsgGroupData::kTypeChat}),
            QString(), true))
        row->setRemindData(record);
}

void ChatModule::simulate(const QString &text, const QString &friendId, int warnType, const QString &type,
                          const QString &pic)
{
    QVRDBHelper *d = db();
    const auto engine = std::dynamic_pointer_cast<PelmoMsgReceiveModule>(PelmoMainModule::mainModule()->msgReceiveModule());
    if (!d || !engine)
        return;
    auto record = std::make_shared<PelmoMsgReceivedModel>();
    record->btype = QStringLiteral("601");
    record->voiceType = 2;
    record->mid = mid();
    QString highest;
    // Searches the received messages of the whole table, not just this partner's, so the made-up
    // number is above those stored so far.
    if (const auto last = d->searchSingle<PelmoMsgReceivedModel>(QVRDBWhere(), QStringLiteral("send_no+0 desc")))
        highest = last->send_no;
    record->send_no = nextNumber(highest);
    record->local = true;
    record->warn_type = warnType;

    TalkData talk;
    talk.content = text;
    talk.sendTime = nowMs();
    // The partner stands as sender and the login member in me_id, so talkOf() takes the message
    // for a received one.
    talk.friend_id = friendId;
    talk.me_id = mid();
    talk.mid = mid();
    talk.type = type;
    talk.pic = pic;
    record->content = talk.toJSONText(true);
    // Enters through the receiving engine as a 601 does, so storing, listing and announcing are
    // left to the usual handling.
    engine->handleMessages({record});
}

void ChatModule::simulateChatSystemMsg(const QString &text, const QString &friendId)
{
    // The 0 keeps the line out of the waiting messages, so opening the chat sends no read report
    // for it on that account.
    simulate(text, friendId, 0, QStringLiteral("0"), QString());
}

void ChatModule::simulateChatMsg(const QString &text, const QString &friendId)
{
    simulate(text, friendId, 1, QStringLiteral("0"), QString());
}

void ChatModule::simulateChatOpenRedevnMsg(const QString &text, const QString &friendId, const QString &redEvn)
{
    // The envelope's JSON travels in pic, where the opened-envelope row looks for its packet id.
    simulate(text, friendId, 1, QStringLiteral("-1"), redEvn);
}
