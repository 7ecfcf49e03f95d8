#pragma once

// Shake to share: on a shake (switched on in the settings) the coordinator
// plays the shake sound, takes a screenshot of the window and lays the
// share panel over it. A second shake while the panel is up is ignored.
// Sharing sends the screenshot with the board's text to the chosen
// platform through the share client, then closes as the close path does.

#include "KDShakeShareTextBoardDelegate.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <memory>

class KDShakeShareView;
class QVRPlaySoundUtil;
class QWidget;
class ViewController;

class KDShakeShareServer : public KDShakeShareTextBoardDelegate {
public:
    static KDShakeShareServer &shareServer();
    static void beginShakeToShare(const QStringList &types, const QString &text, ViewController *viewController);
    // The key window as it looks now.
    static QImage screenshot();
    // One view at the screen's scale.
    static QImage screenshot(QWidget *view);
    // The share client's platform of a shake type; 0 for none.
    static int clientPlatform(const QString &type);
    // Makes this the shake handler of every screen.
    static void install();

    bool shareing() const { return m_shareing; }
    ViewController *viewController() const { return m_viewController; }
    QImage screenshotImage() const { return m_screenshotImage; }
    KDShakeShareView *panel() const { return m_panel; }
    void playSound();

    void shakeShareTextBoardCloseAction(QObject *sender) override;
    void shakeShareTextBoardShareAction(QObject *sender, const QString &type, const QString &text) override;

private:
    KDShakeShareServer();
    std::unique_ptr<QVRPlaySoundUtil> m_sound;
    bool m_shareing = false;
    QPointer<ViewController> m_viewController;
    QImage m_screenshotImage;
    QPointer<KDShakeShareView> m_panel;
};
