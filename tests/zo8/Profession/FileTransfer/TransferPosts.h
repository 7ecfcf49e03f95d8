#pragma once

#include "Profession/FileTransfer/Model/PelmoFileModel.h"
#include "Profession/FileTransfer/Model/PelmoTransportNotification.h"
#include "Network/QVRTransportProtocol.h"

#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

#include <QList>

// Every transfer notification (upload, download and outbox records): its
// name, the record's state and thread.
struct TransferPosts {
    struct Post {
        QString name;
        qint64 transportId;
        quint64 status;
        bool onMain;
    };
    TransferPosts()
    {
        for (const QString &name :
             {PelmoTransportNotification::statusName(), PelmoTransportNotification::progressName()}) {
            tokens.append(NotificationCenter::defaultCenter().addObserver(name, [this, name](const Notification &n) {
                const auto file = PelmoTransportNotification::recordOf<QVRTransportProtocol>(n.object);
                list.append({name, file ? file->transportId() : -1, file ? file->transportStatus() : 99,
                             isMainThread()});
            }));
        }
    }
    ~TransferPosts()
    {
        for (auto token : tokens)
            NotificationCenter::defaultCenter().removeObserver(token);
    }
    QList<quint64> statuses(qint64 transportId) const
    {
        QList<quint64> out;
        for (const Post &p : list) {
            if (p.name == PelmoTransportNotification::statusName() && p.transportId == transportId)
                out.append(p.status);
        }
        return out;
    }
    int progressCount(qint64 transportId) const
    {
        int n = 0;
        for (const Post &p : list) {
            if (p.name == PelmoTransportNotification::progressName() && p.transportId == transportId)
                ++n;
        }
        return n;
    }
    bool allOnMain() const
    {
        for (const Post &p : list) {
            if (!p.onMain)
                return false;
        }
        return true;
    }
    QList<Post> list;
    QList<NotificationCenter::Token> tokens;
};
