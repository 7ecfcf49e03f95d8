#pragma once

// The send pipeline shared by the conversation modules: keep the request in
// the message, upload the attachment first, send the message request on the
// network layer's upload queue (one at a time, in order), mark the message
// sent or failed, and resend a failed one. Every sent message is also
// recorded as a received message of its server send number, so the server's
// later delivery of it is recognised as stored.
//
// Call on the main thread; the network callbacks come back there.

#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class PelmoIMModel;
class QVRRecordClass;
class PelmoUploadFileModel;
class ServiceParam;

class PelmoIMModule {
public:
    using FileUploadComplete =
        std::function<void(const std::shared_ptr<ServiceParam> &msgParam, const PelmoUploadFileModel &record)>;
    using Complete = std::function<void(const QVRResponsePtr &answer, const std::shared_ptr<PelmoIMModel> &message)>;
    using Failed = std::function<void(const QVRResponsePtr &error)>;
    // Shows the server's text of a failed request (key window toast).
    using ShowText = std::function<void(const QString &text)>;

    PelmoIMModule();
    virtual ~PelmoIMModule();

    // The concrete module's entry points; the base ones do nothing.
    virtual void sendMessage(const std::shared_ptr<PelmoIMModel> &message, const QVariant &file,
                             std::function<void()> complete);
    virtual void sendMessageRetry(const std::shared_ptr<PelmoIMModel> &message);
    virtual void sendMessageRead(const std::shared_ptr<PelmoIMModel> &message);

    // message: stored, with its talkId; file: any item the upload module
    // takes, or invalid for none.
    void sendMessage(const std::shared_ptr<PelmoIMModel> &message, const QVariant &file,
                     const std::shared_ptr<ServiceParam> &msgParam, const std::shared_ptr<ServiceParam> &fileParam,
                     FileUploadComplete fileUploadComplete, Complete complete, Failed failed);
    void sendMessageRetry(const std::shared_ptr<PelmoIMModel> &message, FileUploadComplete fileUploadComplete,
                          Complete complete, Failed failed);
    void _sendMessage(const std::shared_ptr<PelmoIMModel> &message, const std::shared_ptr<ServiceParam> &msgParam,
                      Complete complete, Failed failed);

    // The message whose send request is running, by talkId; null otherwise.
    std::shared_ptr<PelmoIMModel> uploadData(qint64 talkId) const;

    void setShowText(ShowText show) { m_showText = std::move(show); }

    // A failed message read again from storage (the chat opened again) gets
    // back why its send failed in this run, when that is known.
    void recallFailReason(const std::shared_ptr<PelmoIMModel> &message) const;

protected:
    void showText(const QString &text) const;
    // Stores the received-message record of a sent message (its server
    // number), so that the server's delivery of it is recognised.
    static void recordSent(const std::shared_ptr<PelmoIMModel> &message, const QVRResponsePtr &answer);
    // Rewrites the message's row, found by talkId.
    static void storeRow(const std::shared_ptr<PelmoIMModel> &message);
    // The launch repair: every own message of the class left sending shows
    // as failed. Their sends were cut off, so the server may have some of
    // them: the login member's ones go to `lookUp`, one by one, on the main
    // queue once the launch has run.
    void failCutSends(const QVRRecordClass &cls,
                      std::function<void(const std::shared_ptr<PelmoIMModel> &message)> lookUp);
    std::weak_ptr<bool> aliveToken() const { return m_alive; }
    // What a failed send tells the member: the server's refusal, else the
    // connection's state as the failure toasts word it.
    static QString failureReason(const QVRResponsePtr &error);

private:
    // A send held until the attachments of the messages sent before it in
    // its conversation are up, so that the messages go out in the order
    // they were sent (one upload may end before an earlier one).
    struct Waiting;
    void release(const QString &conversation);
    void fail(const std::shared_ptr<PelmoIMModel> &message, const QVRResponsePtr &error, const Failed &failed);
    void keepFailReason(const std::shared_ptr<PelmoIMModel> &message, const QVRResponsePtr &error);
    void afterUpload(bool ok, const std::shared_ptr<PelmoIMModel> &message, const std::shared_ptr<ServiceParam> &msgParam,
                     const std::shared_ptr<PelmoUploadFileModel> &record, const QVRResponsePtr &response,
                     const FileUploadComplete &fileUploadComplete, const Complete &complete, const Failed &failed,
                     const std::shared_ptr<Waiting> &waiting = nullptr);

    QHash<QString, std::shared_ptr<PelmoIMModel>> m_uploadDatas;
    QHash<QString, QList<std::shared_ptr<Waiting>>> m_waiting;  // by conversation, in send order
    ShowText m_showText;
    // Why each message that failed in this run failed, by talkId; memory
    // only, as the message's own reason.
    QHash<qint64, QString> m_failReasons;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
