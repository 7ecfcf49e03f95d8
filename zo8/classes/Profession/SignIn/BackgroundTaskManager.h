#pragma once

// Background tasks keep a phone program running while it reports positions.
// A desktop process is never suspended, so there is no platform task to
// open: beginNewBackgroundTask answers kInvalid and nothing is ever kept
// open or ended. The class stays so that the tracker reads as it would
// anywhere.

#include <QList>
#include <QtGlobal>

class BackgroundTaskManager {
public:
    static constexpr quint64 kInvalid = 0;

    static BackgroundTaskManager &sharedBackgroundTaskManager();

    // The identifier of the task begun; kInvalid when none could be begun.
    quint64 beginNewBackgroundTask();
    void endBackgroundTasks();
    void endAllBackgroundTasks();

    QList<quint64> bgTaskIdList;
    quint64 masterTaskId = kInvalid;

private:
    BackgroundTaskManager() = default;
};
