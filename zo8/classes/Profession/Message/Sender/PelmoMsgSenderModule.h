#pragma once

// The one outbox of the process (the hub's msgSenderMoudle). A feature hands
// it a request, the entity it shows while the request is pending and, with
// attachments, a file request naming the field that receives them. The
// outbox stores an entry first, uploads the attachments, adds their ids or
// addresses ("fiUrls") to the request, sends it on the network layer's
// upload queue and reports through the entry's notifications.
//
// Every attempt, first send or resend, ends in 3 or 2 and calls its
// completion exactly once. Publishing and feature resends run on the main
// thread; the automatic resend runs on the shared background queue.
// Completions run on the main thread.

#include "Core/Hub/PelmoMsgSenderModuleProtocol.h"
#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class BaseData;
class FileUploadRequest;
class PelmoFileUploadModule;
class PelmoMsgSenderModel;
class PelmoUploadFileModel;
class QVRDatabase;
class QVRNetworkProtocol;
class ServiceParam;

class PelmoMsgSenderModule : public PelmoMsgSenderModuleProtocol,
                             public std::enable_shared_from_this<PelmoMsgSenderModule> {
public:
    using Complete = PelmoMsgSenderModuleProtocol::Complete;
    using Setup = PelmoMsgSenderModuleProtocol::Setup;
    using UploadsProvider = std::function<std::shared_ptr<PelmoFileUploadModule>()>;
    using NetworkProvider = std::function<std::shared_ptr<QVRNetworkProtocol>()>;
    // The server's answer for a withdrawn entry the server took anyway.
    using Taken = std::function<void(const QVRResponsePtr &answer)>;

    // The hub's upload and network modules, looked up at each use.
    PelmoMsgSenderModule();
    PelmoMsgSenderModule(UploadsProvider uploads, NetworkProvider network);
    ~PelmoMsgSenderModule() override;

    // PelmoMsgSenderModuleProtocol.
    std::shared_ptr<PelmoMsgSenderModel> sendMsg(const std::shared_ptr<ServiceParam> &param,
                                                 const std::shared_ptr<BaseData> &entity, const Setup &setup,
                                                 const std::shared_ptr<FileUploadRequest> &fileRequest,
                                                 Complete complete) override;
    // Entries without entity or attachments, stored in one transaction with
    // what `alongside` writes on the same connection (false rolls all back),
    // then each sent as sendMsg sends it. When that write fails nothing is
    // stored or sent and the answer is empty: no entry is ever kept without
    // the records that name it.
    struct Publication {
        std::shared_ptr<ServiceParam> param;
        Setup setup;
        Complete complete;
    };
    using Alongside =
        std::function<bool(QVRDatabase *db, const QList<std::shared_ptr<PelmoMsgSenderModel>> &entries)>;
    QList<std::shared_ptr<PelmoMsgSenderModel>> sendMsgs(const QList<Publication> &batch, const Alongside &alongside);
    // An entry some earlier attempt of which may have reached the server
    // (sentAt set) is asked of the server first (PelmoOutboxFailures'
    // check of its kind): held, it ends as sent without a new request.
    std::shared_ptr<PelmoMsgSenderModel> sendMsgRetry(qint64 transportId, Complete complete) override;

    // One user action, one entry: `previous` is the entry the same form
    // made before (0 for none). While it is waiting or sending nothing is
    // added and it is returned; once failed it is replaced by this request,
    // which, when the failed one may have reached the server, is sent only
    // after the server was asked and does not hold it.
    std::shared_ptr<PelmoMsgSenderModel> sendMsgReplacing(qint64 previous, const std::shared_ptr<ServiceParam> &param,
                                                          const std::shared_ptr<BaseData> &entity, const Setup &setup,
                                                          const std::shared_ptr<FileUploadRequest> &fileRequest,
                                                          Complete complete);

    void settleIfHeld(const std::shared_ptr<PelmoMsgSenderModel> &entry, std::function<void(bool sent)> done) override;

    // Ends a failed entry as sent: the server holds what it published
    // (item, as the server lists it, stands for the lost answer).
    void takeAsSent(const std::shared_ptr<PelmoMsgSenderModel> &entry, const QJsonObject &item,
                    const Complete &complete = nullptr);

    // Withdraws one entry the member deleted: its stored row goes, a request
    // not yet sent is never sent, and the pending attempt's completion
    // reports failure without a status change (a list would show the entry
    // again). When the request was already out and the server took it,
    // taken gets the answer so the feature can delete what was published.
    void cancelMsg(qint64 transportId, Taken taken = nullptr);

    // PelmoMsgSenderModuleProtocol.
    void correctionLaunching() override;
    // Once per member and process, and only when the network is reachable
    // at that moment. Also once per member and process, with or without
    // network: the failed entries without automatic resend are offered to
    // the member (PelmoOutboxFailures). Each time the connection is
    // regained afterwards the flagged failures are resent as well.
    void autoUploadMsg() override;
    // Those of these entries that failed and are resent by themselves, each
    // once; called on the caller's thread (it reads the store). An entry a
    // killed process left is failed from the launch on, and waits for this
    // when the launch's resend did not take it.
    void resendFailed(const QList<qint64> &transportIds);

    // The final request of a send or resend.
    void _sendMsg(const std::shared_ptr<ServiceParam> &param, const std::shared_ptr<PelmoMsgSenderModel> &entry,
                  const std::shared_ptr<BaseData> &entity, Complete complete);

    // How long after an attempt began the server may still apply it when
    // the client heard nothing back (a time-out, a dropped connection, a
    // front server that gave up): the request's own time-out unless set
    // (ms, 0 for that).
    void setStillApplicableMs(qint64 ms);

    // The attachments' progress: the sent units (the running sum truncated
    // after each record) over the total size; 0 when every size is 0.
    static float progressOf(const QList<std::shared_ptr<PelmoUploadFileModel>> &records);

private:
    // Uploads the file request's attachments, then sends; false when the
    // request lists no attachment (nothing started).
    bool sendWithAttachments(const std::shared_ptr<ServiceParam> &param,
                             const std::shared_ptr<PelmoMsgSenderModel> &entry,
                             const std::shared_ptr<BaseData> &entity,
                             const std::shared_ptr<FileUploadRequest> &fileRequest, Complete complete);
    void observeProgress(const std::shared_ptr<PelmoMsgSenderModel> &entry,
                         const std::shared_ptr<FileUploadRequest> &fileRequest);
    static void fail(const std::shared_ptr<PelmoMsgSenderModel> &entry, const QVRResponsePtr &error,
                     const Complete &complete);
    static void succeed(const std::shared_ptr<PelmoMsgSenderModel> &entry, const std::shared_ptr<BaseData> &entity,
                        const QVRResponsePtr &response, const Complete &complete);
    // Runs send when no earlier attempt of the entry may have reached the
    // server or the server does not hold it; else ends the attempt.
    void sendChecked(const std::shared_ptr<PelmoMsgSenderModel> &entry, std::function<void()> send,
                     const Complete &complete);
    // When an attempt of the entry that got no answer may still be applied
    // by the server: the time (ms since 1970) it can no longer be, else 0.
    qint64 stillApplicableUntil(const std::shared_ptr<PelmoMsgSenderModel> &entry);
    void publish(const std::shared_ptr<ServiceParam> &param, const std::shared_ptr<PelmoMsgSenderModel> &entry,
                 const std::shared_ptr<BaseData> &entity, const std::shared_ptr<FileUploadRequest> &fileRequest,
                 Complete complete);

    // True (and the entry forgotten) when the entry was withdrawn.
    bool takeCancel(qint64 transportId, Taken *taken = nullptr);
    static void quietFail(const std::shared_ptr<PelmoMsgSenderModel> &entry, const QVRResponsePtr &error,
                          const Complete &complete);

    void offerFailures(const QString &mid);
    // Once per module: the regained connection resends as autoUploadMsg does.
    void watchRegained();
    // The member's failed entries that are resent by themselves, each once.
    void resendAutoRetry(const QString &mid);
    // Sends each of these failed entries again unless a resend of it is on
    // its way already.
    void resendOnce(const QList<std::shared_ptr<PelmoMsgSenderModel>> &entries);

    UploadsProvider m_uploads;
    NetworkProvider m_network;
    std::mutex m_autoLock;
    QSet<QString> m_autoResentMembers;
    QSet<QString> m_offeredMembers;
    QSet<qint64> m_autoResending;
    quint64 m_regainedToken = 0;
    std::mutex m_cancelLock;
    QHash<qint64, Taken> m_cancelled;
    // Per entry: when its latest attempt that ended unanswered began.
    std::mutex m_openLock;
    QHash<qint64, qint64> m_unanswered;
    qint64 m_stillApplicableMs = 0;
};
