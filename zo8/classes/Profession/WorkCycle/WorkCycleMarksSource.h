#pragma once

// The "me" tab's work-circle marks from the received messages: unread
// alerting posts, replies and praise as a number; unread silent posts as a
// dot beside the avatar of the newest post's writer.

#include "Profession/Setting/SettingMarksSource.h"

class WorkCycleMarksSource : public SettingMarksSource {
public:
    int alertingCircleCount(const QString &mid) override;
    int silentNewPostCount(const QString &mid) override;
    QString newestPostWriterLogo(const QString &mid) override;
    void markSilentNewPostsRead(const QString &mid) override;
};
