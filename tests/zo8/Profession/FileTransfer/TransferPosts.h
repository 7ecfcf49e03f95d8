/*
 * Observers registered in the constructor append each post to `list` in the order of arrival, and
 * the query methods filter that list by transport id and notification name. Create the recorder
 * before the first change to be seen, since earlier posts are not recovered. The observers hold a
 * bare `this`, so the recorder must not be moved or copied.
 */
#pragma once

#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Network/QVRTransportProtocol.h"

#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

#include <QList>
#include <QStringList>

#include <functional>

// Every transfer notification (upload, download and outbox records): its
// name, the record's state and thread, and what the record's row holds at
// that moment when `rowAtPost` is set.
struct TransferPosts {
    struct Post {
        QString name;
        qint64 transportId;
        quint64 status;
        bool onMain;
        QString row;
    };
    // Called from inside the observer, so it reads the row while the post is being delivered, not
    // later when the test looks.
    std::function<QString(qint64 transportId)> rowAtPost;
    TransferPosts()
    {
        for (const QString &name :
             {PelmoTransportNotification::statusName(), PelmoTransportNotification::progressName()}) {
            tokens.append(NotificationCenter::defaultCenter().addObserver(name, [this, name](const Notification &n) {
                const auto file = PelmoTransportNotification::recordOf<QVRTransportProtocol>(n.object);
                const qint64 id = file ? file->transportId() : -1;
                // A post without a record is still listed, with id -1 and status 99, so it counts
                // in `list.size()` but matches no real transfer.
                list.append({name, id, file ? file->transportStatus() : 99, isMainThread(),
                             rowAtPost ? rowAtPost(id) : QString()});
            }));
        }
    }
    ~TransferPosts()
    {
        // Without this, a later post would call into a destroyed recorder.
        for (auto token : tokens)
            NotificationCenter::defaultCenter().removeObserver(token);
    }
    // Keeps order and repeats, so a test can prove that a refused or equal change posted nothing.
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
    QStringList rows(qint64 transportId, const QString &name) const
    {
        QStringList out;
        for (const Post &p : list) {
            if (p.name == name && p.transportId == transportId)
                out.append(p.row);
        }
        return out;
    }
    // Also true when nothing was posted; check separately that posts arrived.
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
