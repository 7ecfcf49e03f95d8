#pragma once

// What the hub and the application core use of the chat module.

#include <QList>
#include <QString>
#include <memory>

class PelmoMsgReceivedModel;

class ChatModuleProtocol {
public:
    virtual ~ChatModuleProtocol() = default;
    // Own chat messages left sending (5) become failed (6).
    virtual void correctionLaunching() = 0;
    // Stores a local incoming message from that friend and updates the
    // conversation list.
    virtual void simulateChatMsg(const QString &text, const QString &friendId) = 0;
    // Sets the login member's message's file flag: "1" not downloaded, "2"
    // downloaded.
    virtual void setFileDownloadMark(qint64 talkId, const QString &isDownload)
    {
        (void)talkId;
        (void)isDownload;
    }
    // These received chat messages were read: each is reported to its
    // sender, and they are marked read (and acknowledged) once their
    // reports are in the outbox; one whose report could not be stored stays
    // unread for the next reading.
    virtual void readTalks(const QList<std::shared_ptr<PelmoMsgReceivedModel>> &messages) = 0;
};
