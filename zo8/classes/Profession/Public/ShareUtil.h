#pragma once

// Sharing to outside platforms: the one object features hand content to.
// It shows the share client's platform menu and, on the user's choice,
// builds one message from the content and shares it. It reports nothing
// to its caller. The sharing feature installs the implementation at
// start-up; until then nothing is installed and callers log and skip.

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
    void shareToExtra(const QString &text, const QImage &image, const QUrl &url, const QString &title,
                      ViewController *screen)
    {
        shareToExtra(text, image, url, title, 0, screen);
    }
    // The platform is carried but not read: the menu always offers all.
    virtual void shareToExtra(const QString &text, const QImage &image, const QUrl &url, const QString &title,
                              int platfrom, ViewController *screen) = 0;
};
