/*
 * Carries a send from a stored entry to the server and records how it ended: status 1 on its way,
 * 2 failed, 3 sent. New, batched, replacing and retried sends all pass sendChecked(), which first
 * asks the server about an entry that may have arrived earlier, then upload their attachments if
 * they have some, and end in _sendMsg(). Callbacks hold the module weakly, so it must be owned by
 * a shared_ptr. m_cancelLock guards the withdrawals, m_openLock the unanswered attempts and
 * m_autoLock the automatic resends, which start at launch and when the connection returns.
 */
#include "PelmoMsgSenderModule.h"
#include "PelmoOutboxFailures.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ConnectionWatch.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoRequestEnvelope.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "Foundation/QVRKVOObject.h"
#include "Network/NetworkUtil.h"
#include "Network/QVRNetErrorModel.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Core/Model/File/TransferStorage.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"

#include "ui/Window.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QTimer>
#include <QJsonObject>
#include <cmath>

namespace {

// On the main thread the block runs before this returns, so a caller must not hold a lock the
// block takes, nor count on it running later.
void onMainThread(std::function<void()> block)
{
    if (isMainThread())
        block();
    else
        dispatchMainAsync(std::move(block));
}

// The attachments' value for the request: addresses for "fiUrls", else ids.
void putAttachments(ServiceParam &param, const FileUploadRequest &fileRequest, const QList<PelmoFileModelPtr> &files)
{
    QVariantList list;
    for (const auto &file : files)
        list.append(QVariant::fromValue(file));
    const QString name = fileRequest.fileParamName;
    param.put(name, name == QLatin1String("fiUrls") ? PelmoFileModel::getFileURLs(list)
                                                    : PelmoFileModel::getFileIds(list));
}

}  // namespace

// The hub's modules are looked up at each send and not here, so this module can be built before
// they exist.
PelmoMsgSenderModule::PelmoMsgSenderModule()
    : PelmoMsgSenderModule(
          [] {
              return std::dynamic_pointer_cast<PelmoFileUploadModule>(
                  PelmoMainModule::mainModule()->fileUploadModule());
          },
          [] { return std::shared_ptr<QVRNetworkProtocol>(PelmoMainModule::mainModule()->networkModule()); })
{
}

PelmoMsgSenderModule::PelmoMsgSenderModule(UploadsProvider uploads, NetworkProvider network)
    : m_uploads(std::move(uploads)), m_network(std::move(network))
{
}

PelmoMsgSenderModule::~PelmoMsgSenderModule()
{
    if (m_regainedToken)
        NotificationCenter::defaultCenter().removeObserver(m_regainedToken);
}

// Returns null only without a param. The entry it returns may already have failed: with no earlier
// attempt to ask about, the send starts inside this call, and a missing network ends it at once.
std::shared_ptr<PelmoMsgSenderModel> PelmoMsgSenderModule::sendMsg(const std::shared_ptr<ServiceParam> &param,
                                                                   const std::shared_ptr<BaseData> &entity,
                                                                   const Setup &setup,
                                                                   const std::shared_ptr<FileUploadRequest> &fileRequest,
                                                                   Complete complete)
{
    if (!param)
        return nullptr;
    auto entry = PelmoMsgSenderModel::initWithObject(entity);
    if (setup)
        setup(entry);
    // Set after setup has run, so setup cannot change the owner or the stored request.
    entry->mid = PelmoMainModuleProtocol::currentMid();
    // The request is stored before uploads add their ids or addresses to param. A retry therefore
    // starts without them and gets them by uploading the stored file set again.
    entry->param = QVRJSONSerializingDictionary::QVRJSONString(param->getParams());

    const bool withFiles = fileRequest && !fileRequest->files().isEmpty();
    if (withFiles) {
        // The set and the entry share one transportId; retry, replacement and withdrawal find both
        // rows by it.
        fileRequest->setTransportId(entry->transportId());
        fileRequest->setTransportStatus(1);
        fileRequest->inserToStorage();
    }
    // The row exists before anything is uploaded or sent, so a process killed
    // from here on leaves an entry the next launch marks failed.
    entry->setTransportStatus(1);
    // A failed insert does not stop the send: it goes on with the entry in memory, but a later
    // retry would find no row.
    if (!entry->inserToStorage())
        Log::warning(QStringLiteral("outbox: entry %1 not stored").arg(entry->transportId()));
    // Announced only now, so that an observer reading the storage already finds the row.
    entry->setTransportStatusWithKVO(1);

    publish(param, entry, entity, withFiles ? fileRequest : nullptr, std::move(complete));
    return entry;
}

// All or nothing: either every entry is stored in one transaction and then published, or an empty
// list comes back and nothing is sent. Batched entries have neither an entity nor attachments.
QList<std::shared_ptr<PelmoMsgSenderModel>> PelmoMsgSenderModule::sendMsgs(const QList<Publication> &batch,
                                                                          const Alongside &alongside)
{
    auto *db = dynamic_cast<QVRDBHelper *>(TransferStorage::db());
    if (!db || batch.isEmpty())
        return {};
    QList<std::shared_ptr<PelmoMsgSenderModel>> entries;
    QVRDBMapper::Records records;
    for (const Publication &publication : batch) {
        // Leaving here keeps batch and entries in step; the loop at the end pairs them by index.
        if (!publication.param)
            return {};
        auto entry = PelmoMsgSenderModel::initWithObject(nullptr);
        if (publication.setup)
            publication.setup(entry);
        entry->mid = PelmoMainModuleProtocol::currentMid();
        entry->param = QVRJSONSerializingDictionary::QVRJSONString(publication.param->getParams());
        entry->setTransportStatus(1);
        entry->willStorage();
        entries.append(entry);
        records.append(entry);
    }
    const bool stored = db->inTransaction(
        [&](QVRDatabase *connection, bool *rollback) {
            if (!connection)
                return;
            const QList<bool> each = db->insertEachOn(connection, records);
            // `alongside` runs only when every insert succeeded, and it writes on the same
            // connection, so its rows are kept or rolled back together with the entries.
            if (each.contains(false) || (alongside && !alongside(connection, entries)))
                *rollback = true;
        },
        QStringLiteral("PelmoMsgSenderModel"));
    if (!stored) {
        Log::warning(QStringLiteral("outbox: a batch of %1 entries not stored, none sent").arg(entries.size()));
        return {};
    }
    // Told after the commit, so the context never holds entries of a batch that was rolled back.
    db->context()->insertObjects(records);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        entries.at(i)->setTransportStatusWithKVO(1);
        publish(batch.at(i).param, entries.at(i), nullptr, nullptr, batch.at(i).complete);
    }
    return entries;
}

void PelmoMsgSenderModule::publish(const std::shared_ptr<ServiceParam> &param,
                                   const std::shared_ptr<PelmoMsgSenderModel> &entry,
                                   const std::shared_ptr<BaseData> &entity,
                                   const std::shared_ptr<FileUploadRequest> &fileRequest, Complete complete)
{
    std::weak_ptr<PelmoMsgSenderModule> weakSelf = weak_from_this();
    // The check comes before the uploads: if the earlier attempt did arrive, no file is uploaded a
    // second time.
    sendChecked(
        entry,
        [weakSelf, param, entry, entity, fileRequest, complete] {
            const auto self = weakSelf.lock();
            if (!self) {
                fail(entry, nullptr, complete);
                return;
            }
            // sendWithAttachments() returns false only for an empty set, and then the plain
            // request goes. Once it returns true it has taken over the attempt, its failure
            // included.
            if (!fileRequest || !self->sendWithAttachments(param, entry, entity, fileRequest, complete))
                self->_sendMsg(param, entry, entity, complete);
        },
        complete);
}

// Sends in place of an earlier entry. One still on its way is returned as it is, and then neither
// the new param nor complete is used. A failed one is deleted and its history passed on. With no
// such entry, or one already sent, this is a plain sendMsg().
std::shared_ptr<PelmoMsgSenderModel> PelmoMsgSenderModule::sendMsgReplacing(
    qint64 previous, const std::shared_ptr<ServiceParam> &param, const std::shared_ptr<BaseData> &entity,
    const Setup &setup, const std::shared_ptr<FileUploadRequest> &fileRequest, Complete complete)
{
    QVRDBMapper *db = TransferStorage::db();
    const QVRDBWhere where(QStringLiteral("transportId=?"), {QString::number(previous)});
    const auto before = previous > 0 && db ? db->searchSingle<PelmoMsgSenderModel>(where, QString(), true) : nullptr;
    if (before && before->transportStatus() < 2) {
        Log::info(QStringLiteral("outbox: entry %1 is still on its way, nothing added").arg(previous));
        return before;
    }
    qint64 mayHaveReached = 0;
    qint64 unanswered = 0;
    if (before && before->transportStatus() == 2) {
        // The new entry inherits the time of the first attempt. Without it sentAt would be 0, the
        // server would not be asked, and a request that did arrive would be made twice.
        mayHaveReached = before->sentAt;
        {
            std::lock_guard lock(m_openLock);
            // The record is kept by transportId and the new entry gets its own, so it is taken out
            // here and filed again under the new id in the setup below.
            unanswered = m_unanswered.take(previous);
        }
        db->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), where);
        db->deleteWithClass(QVRRecordClass::of<FileUploadRequest>(), where);
    }
    return sendMsg(
        param, entity,
        [this, setup, mayHaveReached, unanswered](const std::shared_ptr<PelmoMsgSenderModel> &entry) {
            if (setup)
                setup(entry);
            // Follows the caller's setup, so that setup cannot reset it; sendMsg() reads it right
            // after, when it publishes.
            entry->sentAt = mayHaveReached;
            if (unanswered > 0) {
                std::lock_guard lock(m_openLock);
                m_unanswered.insert(entry->transportId(), unanswered);
            }
        },
        fileRequest, std::move(complete));
}

// Sends at once if no earlier attempt may have arrived or the kind has no check. Otherwise the
// answer decides: Yes settles the entry as sent, No sends it or waits and asks again, and Unknown
// fails it without sending.
void PelmoMsgSenderModule::sendChecked(const std::shared_ptr<PelmoMsgSenderModel> &entry, std::function<void()> send,
                                       const Complete &complete)
{
    const auto check = entry->sentAt > 0 ? PelmoOutboxFailures::deliveredCheck(entry->msgType) : nullptr;
    if (!check) {
        send();
        return;
    }
    std::weak_ptr<PelmoMsgSenderModule> weakSelf = weak_from_this();
    // The look-up's answers arrive on the main thread.
    onMainThread([weakSelf, check, entry, send, complete] {
        check(entry, [weakSelf, entry, send, complete](PelmoOutboxFailures::Held held, const QJsonObject &item) {
            const auto self = weakSelf.lock();
            if (held == PelmoOutboxFailures::Held::Yes && self) {
                self->takeAsSent(entry, item, complete);
            } else if (held == PelmoOutboxFailures::Held::No) {
                // An attempt that got no answer may be applied after this
                // look-up: ask once more when it no longer can be.
                const qint64 until = self ? self->stillApplicableUntil(entry) : 0;
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                // An attempt begun at 1,000,000 with a window of 30,000 may be applied until
                // 1,030,000. A No at 1,012,000 is not final yet, so the server is asked again
                // 18,000 ms later.
                if (until <= now) {
                    send();
                    return;
                }
                Log::info(QStringLiteral("outbox: entry %1 asks again in %2 ms, an unanswered attempt may yet be applied")
                              .arg(entry->transportId())
                              .arg(until - now));
                {
                    // Past this point self is set, since without it until is 0 and the branch
                    // above has returned. The record is dropped so that a second No leads straight
                    // to the send.
                    std::lock_guard lock(self->m_openLock);
                    self->m_unanswered.remove(entry->transportId());
                }
                // The application object as context makes the timer fire on the main thread,
                // whichever thread began the send. The entry is not marked failed during the wait.
                QTimer::singleShot(int(until - now), QCoreApplication::instance(), [weakSelf, entry, send, complete] {
                    if (const auto owner = weakSelf.lock())
                        owner->sendChecked(entry, send, complete);
                    else
                        fail(entry, nullptr, complete);
                });
            } else {
                // Not known: a resend might make a copy.
                Log::info(QStringLiteral("outbox: entry %1 kept, the server could not be asked").arg(entry->transportId()));
                // A Yes that finds the module gone ends here as well. sentAt stays, so the next
                // resend asks again.
                fail(entry, nullptr, complete);
            }
        });
    });
}

// The time until which the last unanswered attempt may still take effect, or 0 if none is known.
// The attempts are held in memory only, so after a restart the answer is 0 and a No is acted on at
// once.
qint64 PelmoMsgSenderModule::stillApplicableUntil(const std::shared_ptr<PelmoMsgSenderModel> &entry)
{
    qint64 began = 0;
    {
        std::lock_guard lock(m_openLock);
        began = m_unanswered.value(entry->transportId());
    }
    if (began <= 0)
        return 0;
    qint64 window = m_stillApplicableMs;
    if (window <= 0) {
        const QJsonObject request = QJsonDocument::fromJson(entry->param.toUtf8()).object();
        // Without a set value the window is the request's own timeout: 30 seconds give 30,000 ms.
        window = qint64(PelmoRequestEnvelope::timeoutSeconds(request.value("itype").toVariant().toLongLong())) * 1000;
    }
    return began + window;
}

void PelmoMsgSenderModule::setStillApplicableMs(qint64 ms)
{
    // 0 or less goes back to the timeout of the request.
    m_stillApplicableMs = ms;
}

// Builds the answer the cut-off send never received, with the found item as its object, so that
// succeed() and complete handle it like a real reply.
void PelmoMsgSenderModule::takeAsSent(const std::shared_ptr<PelmoMsgSenderModel> &entry, const QJsonObject &item,
                                      const Complete &complete)
{
    Log::info(QStringLiteral("outbox: entry %1 reached the server before it was cut off").arg(entry->transportId()));
    auto answer = std::make_shared<PelmoResponseModel>();
    answer->ret = QStringLiteral("0");
    if (!item.isEmpty())
        answer->object = item.toVariantMap();
    succeed(entry, entry->entityObject(), answer, complete);
}

// Asks about a failed entry but never sends it. done(false) covers everything but a proven
// arrival: no entry, no earlier attempt, no check for the kind, not held, or not known.
void PelmoMsgSenderModule::settleIfHeld(const std::shared_ptr<PelmoMsgSenderModel> &entry,
                                        std::function<void(bool sent)> done)
{
    const PelmoOutboxFailures::DeliveredCheck check =
        entry && entry->transportStatus() == 2 && entry->sentAt > 0 ? PelmoOutboxFailures::deliveredCheck(entry->msgType)
                                                                    : nullptr;
    if (!check) {
        if (done)
            done(false);
        return;
    }
    std::weak_ptr<PelmoMsgSenderModule> weakSelf = weak_from_this();
    check(entry, [weakSelf, entry, done](PelmoOutboxFailures::Held held, const QJsonObject &item) {
        const auto self = weakSelf.lock();
        // A resend meanwhile settles the entry itself.
        const bool sent = held == PelmoOutboxFailures::Held::Yes && self && entry->transportStatus() == 2;
        // Settled before done runs, so the callback already finds the entry at status 3.
        if (sent)
            self->takeAsSent(entry, item);
        if (done)
            done(sent);
    });
}

// False means there was nothing to upload and leaves the decision to the caller: publish() sends
// the plain request, sendMsgRetry() fails the entry. True means the attempt is being handled here,
// even if it has already failed.
bool PelmoMsgSenderModule::sendWithAttachments(const std::shared_ptr<ServiceParam> &param,
                                               const std::shared_ptr<PelmoMsgSenderModel> &entry,
                                               const std::shared_ptr<BaseData> &entity,
                                               const std::shared_ptr<FileUploadRequest> &fileRequest,
                                               Complete complete)
{
    const qsizetype expected = fileRequest->files().size();
    if (expected == 0)
        return false;
    const auto uploads = m_uploads ? m_uploads() : nullptr;
    if (!uploads) {
        fail(entry, nullptr, complete);
        return true;
    }
    std::weak_ptr<PelmoMsgSenderModule> weakSelf = weak_from_this();
    // The batch reports once, so the attempt ends once.
    const auto records = uploads->uploadFilesWithRequest(
        fileRequest, [weakSelf, param, entry, entity, fileRequest, expected,
                      complete](bool ok, const QList<PelmoFileModelPtr> &files) {
            const auto self = weakSelf.lock();
            // Asked before the result is looked at, so a withdrawn send ends quietly whether its
            // uploads worked or not.
            if (self && self->takeCancel(entry->transportId())) {
                quietFail(entry, nullptr, complete);
                return;
            }
            // With three files expected and two uploaded the entry fails; it is not published with
            // part of its attachments.
            if (!ok || files.size() != expected || !self) {
                fail(entry, nullptr, complete);
                return;
            }
            // The ids or addresses exist only now, and they have to be in param before the request
            // goes out.
            putAttachments(*param, *fileRequest, files);
            self->_sendMsg(param, entry, entity, complete);
        });
    // No record when every item was refused: the batch has reported already.
    entry->setFileUploadModels(records);
    observeProgress(entry, fileRequest);
    return true;
}

void PelmoMsgSenderModule::observeProgress(const std::shared_ptr<PelmoMsgSenderModel> &entry,
                                           const std::shared_ptr<FileUploadRequest> &fileRequest)
{
    std::weak_ptr<PelmoMsgSenderModel> weakEntry = entry;
    // Weak: the observer lives in each upload record, and a retried set's
    // files are those very records (set -> record -> observer -> set). The
    // batch holds the set while its uploads run.
    std::weak_ptr<FileUploadRequest> weakSet = fileRequest;
    // Any file's progress recomputes the whole set's, which is put on the entry for display and
    // stored with the set.
    const auto update = [weakEntry, weakSet](bool) {
        const auto entry = weakEntry.lock();
        const auto fileRequest = weakSet.lock();
        if (!entry || !fileRequest)
            return;
        const float progress = progressOf(entry->fileUploadModels());
        entry->setTransportProgressWithKVO(progress);
        fileRequest->setTransportProgress(progress);
        fileRequest->updateToStorage();
    };
    for (const auto &record : entry->fileUploadModels())
        QVRKVOObject::addObservePropertForKeyPath(*record, QStringLiteral("transportProgress"), update,
                                                  QVRKVOObject::Guard::of(std::weak_ptr<const void>(entry)));
}

// Weighs each file by its size: 100 bytes at 0.5 and 300 bytes at 1.0 give (50 + 300) / 400 =
// 0.875. With no records or only empty files the result is 0, which avoids dividing by zero.
float PelmoMsgSenderModule::progressOf(const QList<std::shared_ptr<PelmoUploadFileModel>> &records)
{
    qint64 sent = 0;
    qint64 total = 0;
    for (const auto &record : records) {
        sent = qint64(std::trunc(double(sent) + double(record->transportProgress()) * double(record->totalSize())));
        total += record->totalSize();
    }
    return total > 0 ? float(double(sent) / double(total)) : 0.0f;
}

// Sends a stored entry again from its row alone: the request is rebuilt from the saved JSON and
// the files from the saved set. Returns null, without calling complete, if there is no storage or
// no such row.
std::shared_ptr<PelmoMsgSenderModel> PelmoMsgSenderModule::sendMsgRetry(qint64 transportId, Complete complete)
{
    QVRDBMapper *db = TransferStorage::db();
    if (!db)
        return nullptr;
    const auto entry = db->searchSingle<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("transportId=?"), {QString::number(transportId)}), QString(), true);
    if (!entry)
        return nullptr;
    const auto param = ServiceParam::initWithParams(
        QJsonDocument::fromJson(entry->param.toUtf8()).object().toVariantMap());
    const auto entity = entry->entityObject();
    // Set before the look-up, which may take a while, so that the entry no longer counts as failed
    // in the meantime.
    entry->setTransportStatusWithKVO(1);

    const auto fileRequest = db->searchSingle<FileUploadRequest>(
        QVRDBWhere(QStringLiteral("transportId=?"), {QString::number(transportId)}));
    if (!fileRequest) {
        publish(param, entry, entity, nullptr, std::move(complete));
        return entry;
    }
    std::weak_ptr<PelmoMsgSenderModule> weakSelf = weak_from_this();
    // publish() will not do here, because it falls back to the plain request when the set is
    // empty.
    sendChecked(
        entry,
        [weakSelf, param, entry, entity, fileRequest, complete] {
            // A set without upload records lost its attachments (the process
            // ended before they were recorded): sending without them would
            // publish less.
            const auto self = weakSelf.lock();
            if (!self || !self->sendWithAttachments(param, entry, entity, fileRequest, complete))
                fail(entry, nullptr, complete);
        },
        complete);
    return entry;
}

void PelmoMsgSenderModule::_sendMsg(const std::shared_ptr<ServiceParam> &param,
                                    const std::shared_ptr<PelmoMsgSenderModel> &entry,
                                    const std::shared_ptr<BaseData> &entity, Complete complete)
{
    // Last chance to stop a withdrawal before anything leaves; after this only the answer can be
    // dropped.
    if (takeCancel(entry->transportId())) {
        quietFail(entry, nullptr, complete);
        return;
    }
    const auto network = m_network ? m_network() : nullptr;
    if (!network) {
        fail(entry, nullptr, complete);
        return;
    }
    // From here the server may get the request: a later resend asks it
    // first. sentAt keeps the earliest attempt that may have reached it.
    const qint64 prior = entry->sentAt;
    const qint64 began = QDateTime::currentMSecsSinceEpoch();
    // Stored before the request goes, so a process killed in the middle leaves a row that says to
    // ask first. After attempts at 1,000 and 5,000 it still says 1,000, because either may have
    // made the item.
    if (prior <= 0) {
        entry->sentAt = began;
        entry->updateToStorage();
    }
    std::weak_ptr<PelmoMsgSenderModule> weakSelf = weak_from_this();
    network->uploadDataToServer(
        param,
        [weakSelf, entry, entity, complete](const QVRResponsePtr &response) {
            Taken taken;
            // The server did accept the request, so whoever withdrew it gets the response through
            // `taken` and can deal with what was made.
            if (const auto self = weakSelf.lock(); self && self->takeCancel(entry->transportId(), &taken)) {
                // Published before the withdrawal reached the network.
                quietFail(entry, nullptr, complete);
                if (taken)
                    taken(response);
                return;
            }
            succeed(entry, entity, response, complete);
        },
        [weakSelf, entry, complete, prior, began](const QVRResponsePtr &error) {
            const auto self = weakSelf.lock();
            if (self && self->takeCancel(entry->transportId())) {
                quietFail(entry, error, complete);
                return;
            }
            if (const auto net = std::dynamic_pointer_cast<QVRNetErrorModel>(error); net && net->neverReached) {
                // This attempt cannot have arrived, so it leaves no trace. If it was the first,
                // sentAt is 0 again and a resend goes out without asking.
                entry->sentAt = prior;
            } else if (net && self) {
                // Sent, and no answer heard: the server may apply it yet.
                std::lock_guard lock(self->m_openLock);
                // Records this attempt's start and not the earliest, since the latest one can be
                // applied longest. A refusal by the server is an answer and is not recorded.
                self->m_unanswered.insert(entry->transportId(), began);
            }
            entry->setTransportStatusWithKVO(2);
            // Refusals no resend can mend; the entry in memory keeps its 2.
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            // With its row gone, neither a retry nor a later launch can pick the entry up again.
            if (answer && answer->isSystemError())
                entry->deleteToStorage();
            if (complete)
                complete(false, error);
        },
        nullptr, nullptr);
}

// complete hears first, then the server's object is merged into the entity and saved in the entry,
// and status 3 comes last. Its observers therefore find the merged entity, while complete still
// sees it as it was sent.
void PelmoMsgSenderModule::succeed(const std::shared_ptr<PelmoMsgSenderModel> &entry,
                                   const std::shared_ptr<BaseData> &entity, const QVRResponsePtr &response,
                                   const Complete &complete)
{
    if (complete)
        complete(true, response);
    // Without an entity or a response there is nothing to merge, and the entry is simply marked
    // sent.
    const QVRJsonModelPtr server = entity && response ? response->getSingleObject(entity->metaObject()) : nullptr;
    if (const auto object = std::dynamic_pointer_cast<BaseData>(server)) {
        entity->uploadFinish(*object);
        entity->relateTransportId = quint64(entry->transportId());
        entity->local = false;
        entry->entity = QVRJSONSerializingDictionary::QVRJSONString(entity->toDictionary());
    }
    entry->setTransportStatusWithKVO(3);
}

// The status changes at once on the calling thread, while complete runs on the main thread and so
// perhaps later. It needs no module, which lets callbacks report even after the module is gone.
void PelmoMsgSenderModule::fail(const std::shared_ptr<PelmoMsgSenderModel> &entry, const QVRResponsePtr &error,
                                const Complete &complete)
{
    entry->setTransportStatusWithKVO(2);
    if (complete)
        onMainThread([complete, error] { complete(false, error); });
}

void PelmoMsgSenderModule::quietFail(const std::shared_ptr<PelmoMsgSenderModel> &entry,
                                     const QVRResponsePtr &error, const Complete &complete)
{
    // Set without notifying: the withdrawn entry's rows are already deleted, and an announced 2
    // would make lists treat it as a fresh failure.
    entry->setTransportStatus(2);
    if (complete)
        onMainThread([complete, error] { complete(false, error); });
}

// Withdraws a send. The mark is set before the rows are deleted, so an attempt running alongside
// finds it at its next step: after the uploads, before the request, or when the answer comes.
void PelmoMsgSenderModule::cancelMsg(qint64 transportId, Taken taken)
{
    {
        std::lock_guard lock(m_cancelLock);
        m_cancelled.insert(transportId, std::move(taken));
    }
    if (QVRDBMapper *db = TransferStorage::db()) {
        const QVRDBWhere where(QStringLiteral("transportId=?"), {QString::number(transportId)});
        db->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), where);
        db->deleteWithClass(QVRRecordClass::of<FileUploadRequest>(), where);
    }
    Log::info(QStringLiteral("outbox: entry %1 withdrawn").arg(transportId));
}

// Tells whether the send was withdrawn and uses up the mark, so one withdrawal ends one attempt.
// The callback is handed over only where a response exists to give it; elsewhere it is dropped
// with the mark.
bool PelmoMsgSenderModule::takeCancel(qint64 transportId, Taken *taken)
{
    std::lock_guard lock(m_cancelLock);
    const auto found = m_cancelled.find(transportId);
    if (found == m_cancelled.end())
        return false;
    if (taken)
        *taken = found.value();
    m_cancelled.erase(found);
    return true;
}

void PelmoMsgSenderModule::correctionLaunching()
{
    PelmoMsgSenderModel::correctionLaunching();
}

// Failures are offered and the watch is set up even when offline. The offline return comes before
// the member is marked, so a later call with a connection still does the launch's resend.
void PelmoMsgSenderModule::autoUploadMsg()
{
    const QString mid = PelmoMainModuleProtocol::currentMid();
    offerFailures(mid);
    watchRegained();
    if (!NetworkUtil::getNetworkStatue())
        return;
    {
        // The hub's configuration pass runs at launch and at each login;
        // the resend belongs to the launch only.
        std::lock_guard lock(m_autoLock);
        if (m_autoResentMembers.contains(mid))
            return;
        m_autoResentMembers.insert(mid);
    }
    resendAutoRetry(mid);
}

void PelmoMsgSenderModule::watchRegained()
{
    std::lock_guard lock(m_autoLock);
    if (m_regainedToken)
        return;
    // What failed while the server was away is resent as at launch, without
    // waiting for the next one.
    std::weak_ptr<PelmoMsgSenderModule> weakSelf = weak_from_this();
    m_regainedToken = NotificationCenter::defaultCenter().addObserver(
        ConnectionWatch::kRegainedNotification, [weakSelf](const Notification &) {
            // Read when the connection returns, as another member may have logged in since the
            // watch was set up.
            const QString mid = PelmoMainModuleProtocol::currentMid();
            if (const auto self = weakSelf.lock(); self && !mid.isEmpty())
                self->resendAutoRetry(mid);
        });
}

// Searches and resends on a background queue, so the sends start off the main thread;
// sendChecked() moves its look-ups back to it. Only failed entries marked for automatic retry are
// taken.
void PelmoMsgSenderModule::resendAutoRetry(const QString &mid)
{
    std::weak_ptr<PelmoMsgSenderModule> weakSelf = weak_from_this();
    DispatchQueue::globalQueue()->async([weakSelf, mid] {
        const auto self = weakSelf.lock();
        QVRDBMapper *db = TransferStorage::db();
        if (!self || !db || !TransferStorage::hasTable(QStringLiteral("PelmoMsgSenderModel")))
            return;
        self->resendOnce(db->search<PelmoMsgSenderModel>(
            QVRDBWhere(QStringLiteral("userMid=? and failedAutoRetry=? and transportStatus=?"), {mid, 1, 2}),
            QString(), 0, 1000000));
    });
}

// Resends those of the given entries that are failed and marked for automatic retry; other ids are
// passed over. 900 ids make three queries of 400, 400 and 100.
void PelmoMsgSenderModule::resendFailed(const QList<qint64> &transportIds)
{
    QVRDBMapper *db = TransferStorage::db();
    if (!db || transportIds.isEmpty() || !TransferStorage::hasTable(QStringLiteral("PelmoMsgSenderModel")))
        return;
    constexpr qsizetype kChunk = 400;  // bound values per query, well below SQLite's limit
    for (qsizetype from = 0; from < transportIds.size(); from += kChunk) {
        // The two fixed values come first, in the order of the placeholders in the condition,
        // followed by one value for each id.
        QVariantList values{1, 2};
        QStringList marks;
        for (qint64 id : transportIds.mid(from, kChunk)) {
            values.append(QString::number(id));
            marks.append(QStringLiteral("?"));
        }
        resendOnce(db->search<PelmoMsgSenderModel>(
            QVRDBWhere(QStringLiteral("failedAutoRetry=? and transportStatus=? and transportId in (%1)")
                           .arg(marks.join(QLatin1Char(','))),
                       values)));
    }
}

void PelmoMsgSenderModule::resendOnce(const QList<std::shared_ptr<PelmoMsgSenderModel>> &entries)
{
    std::weak_ptr<PelmoMsgSenderModule> weakSelf = weak_from_this();
    for (const auto &entry : entries) {
        const qint64 id = entry->transportId();
        {
            // Two sweeps close together must not both send one entry.
            std::lock_guard lock(m_autoLock);
            if (m_autoResending.contains(id))
                continue;
            // The claim is made under the lock, but the lock is released before the send: done
            // takes it too and may run inside sendMsgRetry().
            m_autoResending.insert(id);
        }
        // Passed on as complete, so the claim is given up when the attempt ends, sent or not, and
        // a later sweep can try again.
        const auto done = [weakSelf, id](bool, const QVRResponsePtr &) {
            if (const auto owner = weakSelf.lock()) {
                std::lock_guard lock(owner->m_autoLock);
                owner->m_autoResending.remove(id);
            }
        };
        // A resend that ended since the sweep read it settled the entry.
        QVRDBMapper *db = TransferStorage::db();
        const auto now = db ? db->searchSingle<PelmoMsgSenderModel>(
                                  QVRDBWhere(QStringLiteral("transportId=?"), {QString::number(id)}), QString(), true)
                            : nullptr;
        // If the entry is skipped or the retry returns null, nobody else calls done, so the claim
        // has to be released here or the entry would be passed over from then on.
        if (!now || now->transportStatus() != 2 || !sendMsgRetry(id, done))
            done(false, nullptr);
    }
}

// Offers a member's failed sends once in this module's lifetime. The member is marked before the
// timer is set, so two calls close together do not offer twice.
void PelmoMsgSenderModule::offerFailures(const QString &mid)
{
    {
        std::lock_guard lock(m_autoLock);
        if (mid.isEmpty() || m_offeredMembers.contains(mid))
            return;
        m_offeredMembers.insert(mid);
    }
    // Once the launch's screens are up.
    QTimer::singleShot(0, QCoreApplication::instance(), [mid] {
        if (Window *window = Window::keyWindow())
            PelmoOutboxFailures::offer(window, mid);
    });
}
