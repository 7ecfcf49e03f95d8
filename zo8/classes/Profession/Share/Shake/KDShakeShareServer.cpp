/*
 * Runs one share session at a time from shake to cleanup, with a single coordinator holding the
 * flag, screen, screenshot and panel between callbacks. The installed handler starts a session,
 * which grabs the window and hands the image to a new panel with the coordinator as its delegate.
 * The panel later calls back with close or share, and both end in the close action, which clears
 * the flag and disposes of the panel.
 */
#include "KDShakeShareServer.h"

#include "KDShakeShareView.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/QVRPlaySoundUtil.h"
#include "Profession/Share/Outside/PlatformShareUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"

#include "services/LocalShareClient.h"
#include "ui/ViewController.h"

#include <QHash>

KDShakeShareServer::KDShakeShareServer()
    : m_sound(QVRPlaySoundUtil::initForPlayingSoundEffectWith(QStringLiteral("shake_sound.wav")))
{
}

KDShakeShareServer &KDShakeShareServer::shareServer()
{
    // Never deleted, so the sound and image are not torn down during static destruction at exit.
    static KDShakeShareServer *server = new KDShakeShareServer();
    return *server;
}

void KDShakeShareServer::install()
{
    UIViewControllerPelmo::setShakeShareHandler(
        [](const QStringList &types, const QString &text, ViewController *screen) {
            beginShakeToShare(types, text, screen);
        });
}

void KDShakeShareServer::beginShakeToShare(const QStringList &types, const QString &text, ViewController *viewController)
{
    KDShakeShareServer &server = shareServer();
    QWidget *window = QVRScreen::keyWindow();
    if (server.m_shareing || !window)
        return;
    server.m_viewController = viewController;
    server.m_shareing = true;
    server.playSound();
    // Grabbed before the panel is shown, or the panel would appear in its own picture.
    server.m_screenshotImage = screenshot();
    auto *panel = new KDShakeShareView(window);
    server.m_panel = panel;
    panel->shareTopPlatform(types, text, server.m_screenshotImage, &server);
}

QImage KDShakeShareServer::screenshot()
{
    return screenshot(QVRScreen::keyWindow());
}

QImage KDShakeShareServer::screenshot(QWidget *view)
{
    if (!view)
        return {};
    return view->grab().toImage();
}

int KDShakeShareServer::clientPlatform(const QString &type)
{
    static const QHash<QString, int> map{
        {QStringLiteral("SharePlatformTypeWechatSession"), ShareClient::WechatSession},
        {QStringLiteral("SharePlatformTypeWechatTimeline"), ShareClient::WechatTimeline},
        {QStringLiteral("SharePlatformTypeQQ"), ShareClient::QQFriend},
        {QStringLiteral("SharePlatformTypeQzone"), ShareClient::Qzone},
        {QStringLiteral("SharePlatformTypeSina"), ShareClient::SinaWeibo},
    };
    // A type outside the table, such as SharePlatformTypeTenxun, gives 0, which the share action
    // answers with the not-installed text.
    return map.value(type, 0);
}

void KDShakeShareServer::playSound()
{
    if (m_sound)
        m_sound->play();
}

void KDShakeShareServer::shakeShareTextBoardCloseAction(QObject *sender)
{
    // The screen is held weakly and may have gone while the panel was up.
    if (m_viewController)
        m_viewController->setFocus();
    m_shareing = false;
    if (auto *panel = qobject_cast<QWidget *>(sender)) {
        panel->hide();
        // Deferred because this call arrives from inside the panel's own animation callback; an
        // immediate delete would destroy objects still on the stack.
        panel->deleteLater();
    }
}

void KDShakeShareServer::shakeShareTextBoardShareAction(QObject *sender, const QString &type, const QString &text)
{
    // Captures nothing and looks up the key window when called, so it does not depend on the panel
    // still existing.
    auto toast = [](const QString &error) {
        if (!error.isEmpty())
            if (QWidget *window = QVRScreen::keyWindow())
                DialogUtil::sharedInstance()->showDlgTextOnly(window, error);
    };
    const int platform = clientPlatform(type);
    const auto client = ShareClient::shared();
    if (!platform || !client) {
        toast(LocalShareClient::notInstalledText());
    } else {
        const ShareClient::Message message = PlatformShareUtil::buildMessage(text, m_screenshotImage, QUrl(), QString());
        client->shareMessage(platform, message, m_viewController, toast);
    }
    shakeShareTextBoardCloseAction(sender);
}
