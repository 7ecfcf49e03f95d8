/*
 * Answers kInvalid to each request for a task and ends nothing; one instance serves the whole
 * process.
 */
#include "BackgroundTaskManager.h"

BackgroundTaskManager &BackgroundTaskManager::sharedBackgroundTaskManager()
{
    static BackgroundTaskManager shared;
    return shared;
}

quint64 BackgroundTaskManager::beginNewBackgroundTask()
{
    return kInvalid;
}

void BackgroundTaskManager::endBackgroundTasks() {}

void BackgroundTaskManager::endAllBackgroundTasks() {}
