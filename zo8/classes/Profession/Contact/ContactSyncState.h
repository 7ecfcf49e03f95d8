#pragma once

// What the contact module's sync keeps between requests: the running syncs
// that later callers join, the friend flags and the network used.

#include "Profession/Contact/ContactModule.h"

#include <QHash>
#include <QList>
#include <QString>
#include <atomic>
#include <memory>
#include <mutex>

class QVRNetworkProtocol;

struct ContactModule::Sync {
    // One running sync (full or incremental) of a company or of the friends.
    struct Run {
        bool full = false;
        QList<std::function<void(bool success, bool full)>> completions;
        QList<ProgressCallback> progress;
    };

    std::mutex lock;
    std::shared_ptr<QVRNetworkProtocol> network;
    QHash<QString, std::shared_ptr<Run>> running;  // "co:<id>", "friends", "dep:<id>"
    std::atomic<bool> friendLoading{false};
    std::atomic<bool> shouldLoadFromDB{false};
    QString currentMid;
    // Answers arriving after the module has gone are dropped.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
