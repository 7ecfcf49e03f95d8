#pragma once

// Turns a burst of requests to post one notification into a single post,
// two seconds after the first request, on the main thread. Requests with a
// number object are keyed by name and number ("name-8"), so different
// refresh bits are posted separately; any other object shares the name's
// key, and the first request's object is the one posted.

#include "Core/Hub/PelmoNotificaitonModuleProtocol.h"

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class PelmoNotificaitonModule : public PelmoNotificaitonModuleProtocol {
public:
    static constexpr int kDelayMs = 2000;
    // Runs the block on the main thread after the delay (tests: a fake clock).
    using Scheduler = std::function<void(int msec, std::function<void()> block)>;

    PelmoNotificaitonModule();
    explicit PelmoNotificaitonModule(Scheduler scheduler);
    ~PelmoNotificaitonModule() override;

    // Any thread; a null name does nothing.
    void willPostNotification(const QString &name, const QVariant &object) override;

    // The key a request is coalesced under.
    static QString keyFor(const QString &name, const QVariant &object);
    bool isPending(const QString &key) const;

private:
    // Pending keys; shared with the scheduled posts, which may outlive the
    // module.
    struct State {
        std::mutex lock;
        QHash<QString, bool> willPostNotificationNames;
        bool _addWillPostNotification(const QString &key);
        void _deletePostNotification(const QString &key);
    };

    Scheduler m_scheduler;
    std::shared_ptr<State> m_state;
};
