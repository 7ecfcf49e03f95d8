/*
 * Builds one message from text, image, address and title, shows the share client's menu, and sends
 * the message along the way the chosen platform needs. The message is built before the menu opens
 * and travels in its callback, so the choice applies to the content as it was at the call. Text
 * messages go to the composer and the other platforms to the client, and failures of both end in
 * the same toast.
 */
#include "PlatformShareUtil.h"

#include "Foundation/NSStrUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"
#include "component/control/MessageComposer.h"

#include "foundation/Log.h"
#include "ui/ViewController.h"

#include <QPointer>
#include <mutex>

QList<int> PlatformShareUtil::menuPlatforms()
{
    return {ShareClient::WechatSession, ShareClient::WechatTimeline, ShareClient::QQFriend,
            ShareClient::Qzone,         ShareClient::SinaWeibo,      ShareClient::Sms};
}

ShareClient::Message PlatformShareUtil::buildMessage(const QString &text, const QImage &image, const QUrl &url,
                                                     const QString &title)
{
    ShareClient::Message message;
    // The title stands in for an empty text. A card with no text and the title "News" therefore
    // shows "News" as title and as description.
    const QString t = NSStrUtil::isEmptyOrNull(text) ? title : text;
    if (!url.isEmpty()) {
        // A web-page card: the text is the card's title, the title its description.
        message.object = ShareClient::Message::Object::WebPage;
        message.title = t;
        message.description = title;
        message.image = image;
        message.webpageUrl = url.toString();
        return message;
    }
    // Without an address the title is used just as a fallback for the text. A null image leaves
    // the object kind at its default.
    message.text = t;
    if (!image.isNull()) {
        message.object = ShareClient::Message::Object::Image;
        message.image = image;
    }
    return message;
}

QString PlatformShareUtil::noTextMessagesText()
{
    return QStringLiteral("本机无法发送短信");
}

void PlatformShareUtil::tellShareFailed(const QString &text)
{
    // With no key window there is nowhere to show the toast, and the text is dropped.
    if (QWidget *window = QVRScreen::keyWindow())
        DialogUtil::sharedInstance()->showDlgTextOnly(window, text);
}

QString PlatformShareUtil::smsBody(const ShareClient::Message &message)
{
    // The title "News" with address A gives "News A"; an empty title gives A alone, without a
    // leading space.
    if (message.object == ShareClient::Message::Object::WebPage)
        return message.title.isEmpty() ? message.webpageUrl : message.title + QLatin1Char(' ') + message.webpageUrl;
    return message.text;
}

void PlatformShareUtil::install()
{
    // Concurrent or repeated calls still create one instance, and later calls leave the installed
    // one in place.
    static std::once_flag once;
    std::call_once(once, [] { ShareUtil::setInstance(new PlatformShareUtil()); });
}

void PlatformShareUtil::shareToExtra(const QString &text, const QImage &image, const QUrl &url, const QString &title,
                                     int platfrom, ViewController *screen)
{
    Q_UNUSED(platfrom)
    const auto client = ShareClient::shared();
    if (!client)
        return;
    // The client is shared, so its platforms and menu settings are set again before each showing.
    client->setSharePlatforms(menuPlatforms());
    ShareClient::MenuSettings settings;
    settings.groupPosition = 0;
    settings.itemStyle = 0;
    settings.showCancel = false;
    client->setMenuSettings(settings);
    // The user may choose after the screen is gone; the pointer then reads null instead of
    // dangling.
    QPointer<ViewController> from(screen);
    const ShareClient::Message message = buildMessage(text, image, url, title);
    client->showShareMenu(QVRScreen::keyWindow(), [client, from, message](int platform, const QVariant &) {
        if (platform == ShareClient::Sms) {
            const auto composer = MessageComposer::shared();
            if (composer && composer->canSendText()) {
                composer->present(from, {}, smsBody(message), {});
            } else {
                Log::info(QStringLiteral("share: no text composer on this machine"));
                tellShareFailed(noTextMessagesText());
            }
            return;
        }
        // Nothing goes back to the caller; the user learns of a missing app.
        client->shareMessage(platform, message, from, [](const QString &error) {
            if (!error.isEmpty())
                tellShareFailed(error);
        });
    });
}
