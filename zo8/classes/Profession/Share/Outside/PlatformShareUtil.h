#pragma once

// The installed ShareUtil: the share client's menu of six platforms over
// the window, then one message built from the content for the chosen one.
// "短信" opens the text composer, or says the machine sends no texts; the
// other platforms go to the share client, whose error (a missing platform
// app) is shown as a toast.

#include "Profession/Public/ShareUtil.h"

#include "services/ShareClient.h"

class PlatformShareUtil : public ShareUtil {
public:
    // The menu's platforms, in this order.
    static QList<int> menuPlatforms();
    // The message for the content (see the rules in the .cpp).
    static ShareClient::Message buildMessage(const QString &text, const QImage &image, const QUrl &url,
                                             const QString &title);
    // The composer's body for a message: its text, or the card's address.
    static QString smsBody(const ShareClient::Message &message);
    // The toast of "短信" on a machine without a text composer.
    static QString noTextMessagesText();

    // Installs one instance for the life of the process (once).
    static void install();

    using ShareUtil::shareToExtra;
    void shareToExtra(const QString &text, const QImage &image, const QUrl &url, const QString &title,
                      int platfrom, ViewController *screen) override;

private:
    static void tellShareFailed(const QString &text);
};
