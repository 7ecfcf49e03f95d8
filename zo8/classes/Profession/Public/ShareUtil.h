#pragma once

// Sharing to outside platforms. The feed-and-sharing feature installs the
// one utility; until then nothing is installed and callers log and skip.

#include <QImage>
#include <QString>
#include <QUrl>

class ViewController;

class ShareUtil {
public:
    virtual ~ShareUtil() = default;
    static ShareUtil *instance();
    static void setInstance(ShareUtil *util);

    // Opens the platforms' share menu over `screen` for this content.
    virtual void shareToExtra(const QString &text, const QImage &image, const QUrl &url, const QString &title,
                              ViewController *screen) = 0;
};
