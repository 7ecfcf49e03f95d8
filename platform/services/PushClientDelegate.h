#pragma once

// What the push client reports to the program.

#include <QByteArray>
#include <QString>

class PushClientDelegate {
public:
    virtual ~PushClientDelegate() = default;
    // The client registered and has its own client id.
    virtual void pushClientDidRegisterClient(const QString &clientId) = 0;
    virtual void pushClientDidOccurError(const QString &description) = 0;
    // A payload arrived (empty bytes: a bare wake-up). `offline` marks a
    // payload that was held while the program did not run.
    virtual void pushClientDidReceivePayload(const QByteArray &payload, const QString &taskId,
                                             const QString &messageId, bool offline, const QString &appId) = 0;
    virtual void pushClientDidSendMessage(const QString &messageId, int result) = 0;
};
