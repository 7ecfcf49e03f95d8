#pragma once

// What the "me" tab reads of the work circle's received messages and posts.
// The message and work-circle features install a source when they land;
// without one every mark stays hidden.

#include <QString>
#include <memory>

class SettingMarksSource {
public:
    virtual ~SettingMarksSource() = default;
    // Unread alerting work-circle messages (new posts and replies or praise).
    virtual int alertingCircleCount(const QString &mid) = 0;
    // Unread silent new-post messages.
    virtual int silentNewPostCount(const QString &mid) = 0;
    // The avatar key of the writer of the newest post not yet seen; empty
    // when there is none.
    virtual QString newestPostWriterLogo(const QString &mid) = 0;
    // Marks the silent new-post messages read.
    virtual void markSilentNewPostsRead(const QString &mid) = 0;

    static std::shared_ptr<SettingMarksSource> shared();
    static void setShared(std::shared_ptr<SettingMarksSource> source);
};
