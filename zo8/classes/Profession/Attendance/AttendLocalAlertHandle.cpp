/*
 * Turns an arriving attendance notification into a single alert. The "nfkey" in its user info
 * picks the title and the button, and its sound name decides whether the chime plays here too. The
 * handle keeps a guarded pointer to the last alert, so a newer one can dismiss it before taking
 * its place. Showing waits for its turn among overlays, and a tap on the offered button presents
 * the clock-in screen inside a new navigation screen.
 */
#include "AttendLocalAlertHandle.h"

#include "AttendAutoSignIn.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "Foundation/QVRPlaySoundUtil.h"
#include "foundation/Log.h"
#include "services/LocalNotification.h"
#include "ui/AlertView.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

// Outside any namespace: the resource's initialiser is a global function.
static void initAttendanceSounds()
{
    // A resource built into a static library is not registered by itself; without this call the
    // chime's file might not be found.
    Q_INIT_RESOURCE(AttendanceSounds);
}

AttendLocalAlertHandle *AttendLocalAlertHandle::shareIntances()
{
    // Made at the first call and kept until the program exits, so the alert's handler can hold a
    // plain pointer to it.
    static AttendLocalAlertHandle handle;
    return &handle;
}

void AttendLocalAlertHandle::didReceiveLocalNotification(const LocalNotification &notification)
{
    if (notification.userInfo.isEmpty())
        return;
    QString title;
    QString open;
    // A missing or non-numeric key reads as 0, matches no case and ends in the default: no sound
    // and no alert.
    switch (notification.userInfo.value(QStringLiteral("nfkey")).toInt()) {
    case AttendAutoSignIn::kOnKey:
    case AttendAutoSignIn::kOnNoonKey:
        title = QStringLiteral("上班啦，快去打卡哦！");
        open = QStringLiteral("去打卡");
        break;
    case AttendAutoSignIn::kOffKey:
    case AttendAutoSignIn::kOffNoonKey:
        title = QStringLiteral("下班啦，快去打卡哦！");
        open = QStringLiteral("去打卡");
        break;
    case AttendAutoSignIn::kAutoKey:
        title = QStringLiteral("自动打卡成功！");
        open = QStringLiteral("查看");
        break;
    default:
        return;
    }
    if (notification.soundName == QLatin1String(kReminderSound)) {
        // The reminder's own sound, a short chime of ours; made once.
        static QVRPlaySoundUtil *chime = [] {
            initAttendanceSounds();
            // The player is released from its owner on purpose: it stays alive for the whole
            // process, so a chime is not cut off when this method returns.
            return QVRPlaySoundUtil::initForPlayingSoundEffectWith(QString::fromLatin1(kReminderSound)).release();
        }();
        chime->play();
    }
    // Closed from code: no handler runs, so the older alert opens nothing.
    if (m_lastReminderAlert)
        m_lastReminderAlert->dismiss();
    auto *alert = new AlertView(title, QString(), QStringLiteral("取消"), {open},
                                [this, open](int, const QString &tapped) {
                                    // The button is told apart by its text, so "取消" simply closes
                                    // the alert.
                                    if (tapped == open)
                                        showAttendIndex();
                                });
    m_lastReminderAlert = alert;
    // A task reminder on screen is closed first: one pop-up at a time.
    QPointer<AlertView> shown(alert);
    // The alert may be destroyed while it waits for its turn; the guarded pointer is then null and
    // nothing is shown.
    OverlayView::showInTurn(alert, [this, shown] {
        if (!shown)
            return;
        // Looked up when the turn comes, not when the notification arrived, because another screen
        // may be up by then.
        ViewController *host = getCurrentVC();
        shown->show(host ? static_cast<QWidget *>(host) : nullptr);
    });
}

void AttendLocalAlertHandle::showAttendIndex()
{
    if (!ControllerManager::contains(kIndexIdentifier)) {
        Log::info(QStringLiteral("attendance alert: %1 cannot open yet").arg(kIndexIdentifier));
        return;
    }
    ViewController *index = ControllerManager::instantiateViewControllerWithIdentifier(kIndexIdentifier);
    ViewController *presenter = getCurrentVC();
    // The new screen has no owner until it is wrapped and presented, so it is deleted here when
    // there is nothing to present it on; deleting null does nothing.
    if (!index || !presenter) {
        delete index;
        return;
    }
    auto *nav = new BaseNavViewController(index);
    UIViewControllerPelmo::setCoId(index, PelmoMainModule::mainModule()->coId());
    presenter->presentViewController(nav, true);
}

ViewController *AttendLocalAlertHandle::getCurrentVC() const
{
    if (PelmoAppDelegate *app = PelmoAppDelegate::App()) {
        if (ViewController *tabs = app->tabBarController())
            return tabs;
    }
    Window *window = Window::keyWindow();
    return window ? window->rootViewController() : nullptr;
}
