// The local implementations of the outside platforms.

#include "TestSupport.h"

#include "foundation/UserDefaults.h"
#include "services/LocalPaymentClient.h"
#include "services/LocalPushClient.h"
#include "services/LocalRedPacketClient.h"
#include "services/LocalShareClient.h"
#include "services/LocationManager.h"
#include "services/PushClientDelegate.h"
#include "services/UserNotificationCenter.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

namespace {

// Keeps what the client reports in lists, so tests can count the calls and wait for them. Of a
// payload only the task id is kept, one entry for each call, and sent messages are ignored.
class RecordingDelegate : public PushClientDelegate {
public:
    void pushClientDidRegisterClient(const QString &id) override { clientIds.append(id); }
    void pushClientDidOccurError(const QString &text) override { errors.append(text); }
    void pushClientDidReceivePayload(const QByteArray &, const QString &taskId, const QString &, bool,
                                     const QString &) override
    {
        tasks.append(taskId);
    }
    void pushClientDidSendMessage(const QString &, int) override {}
    QStringList clientIds, errors, tasks;
};

TEST(LocalPushClientTest, StartsOnlyWithItsKeysAndWakesThePull)
{
    RecordingDelegate delegate;
    LocalPushClient client;
    // With an interval of 0 no task comes by itself, which makes the exact count after the two
    // wake() calls below possible.
    client.setWakeIntervalMs(0);
    // An empty app id is refused twice over: by the return value and by one error to the delegate.
    // The client stays unstarted, so the wake() that follows delivers nothing.
    EXPECT_FALSE(client.startWithAppId(QString(), QStringLiteral("k"), QStringLiteral("s"), &delegate));
    EXPECT_EQ(delegate.errors.size(), 1);
    client.wake();
    EXPECT_TRUE(delegate.tasks.isEmpty());

    ASSERT_TRUE(client.startWithAppId(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("s"), &delegate));
    // Starting returns before the client id is there; the id reaches the delegate later, through
    // the event loop.
    ASSERT_TRUE(waitUntil([&] { return delegate.clientIds.size() == 1; }));
    // The client id stays the same for this data root.
    LocalPushClient again;
    RecordingDelegate other;
    again.setWakeIntervalMs(0);
    ASSERT_TRUE(again.startWithAppId(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("s"), &other));
    EXPECT_EQ(again.clientId(), client.clientId());

    client.wake();
    client.wake();
    EXPECT_EQ(delegate.tasks.size(), 2);
    // No wake() follows, so growing from 2 tasks to 4 can only be the timer's work.
    client.setWakeIntervalMs(20);
    EXPECT_TRUE(waitUntil([&] { return delegate.tasks.size() >= 4; }));
    client.stop();
    // The count is taken after stop(). A condition that stays false then turns waitUntil into a
    // plain wait, long enough for several intervals of 20 ms to pass if the timer were still
    // running.
    const qsizetype seen = delegate.tasks.size();
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(delegate.tasks.size(), seen);
}

TEST(LocalPushClientTest, KeepsBadgeAliasAndFeedback)
{
    LocalPushClient client;
    client.setBadge(4);
    EXPECT_EQ(client.badge(), 4);
    client.resetBadge();
    EXPECT_EQ(client.badge(), 0);
    client.bindAlias(QStringLiteral("10001"), QStringLiteral("seq-1"));
    EXPECT_EQ(client.alias(), QStringLiteral("10001"));
    client.sendFeedbackMessage(90001, QStringLiteral("t"), QStringLiteral("m"));
    // The feedback is kept as one text, its three arguments joined by colons in the order they
    // were passed.
    EXPECT_EQ(client.feedbacks(), QStringList{QStringLiteral("90001:t:m")});
}

TEST(UserNotificationCenterTest, FiresScheduledNotificationsToTheHandler)
{
    UserNotificationCenter center;
    QStringList fired;
    center.setHandler([&](const LocalNotification &n) { fired.append(n.userInfo.value(QStringLiteral("type")).toString()); });
    // Due 30 ms from now: late enough to schedule, replace and cancel first, soon enough to wait
    // for.
    LocalNotification task{QStringLiteral("t1"), QStringLiteral("任务"), QStringLiteral("到期"), QString(),
                           QDateTime::currentDateTime().addMSecs(30), {{QStringLiteral("type"), QStringLiteral("taskAlert")}}};
    // The copy differs only in its identifier, so it is due at the same moment. If cancelling
    // failed, a second "taskAlert" would show up in fired.
    LocalNotification cancelled = task;
    cancelled.identifier = QStringLiteral("t2");
    EXPECT_TRUE(center.schedule(task));
    EXPECT_TRUE(center.schedule(cancelled));
    // A second schedule of one identifier replaces the first.
    EXPECT_TRUE(center.schedule(task));
    // A notification with nothing filled in is refused and does not join the pending ones.
    EXPECT_FALSE(center.schedule(LocalNotification{}));
    // Three accepted calls leave two entries, because the second "t1" took the place of the first.
    EXPECT_EQ(center.pendingNotifications().size(), 2);
    center.cancel(QStringLiteral("t2"));
    EXPECT_TRUE(waitUntil([&] { return !fired.isEmpty(); }));
    // The wait above ends at the first notification. This one gives a replaced "t1" or the
    // cancelled "t2" the time to show up wrongly.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(fired, QStringList{QStringLiteral("taskAlert")});
    // Firing takes a notification off the pending list, just as cancelling does.
    EXPECT_TRUE(center.pendingNotifications().isEmpty());
}

TEST(UserNotificationCenterTest, PermissionFollowsTheMembersSwitch)
{
    UserNotificationCenter center;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // With nothing stored under the key, all types count as enabled.
    EXPECT_EQ(center.enabledTypes(), UserNotificationCenter::kAllTypes);
    defaults.setBool(QString::fromLatin1(UserNotificationCenter::kEnabledKey), false);
    EXPECT_EQ(center.enabledTypes(), 0);
    // The optional keeps "not answered yet" apart from "refused", which a plain bool could not do.
    std::optional<bool> granted;
    center.requestAuthorization(7, [&](bool g) { granted = g; });
    EXPECT_TRUE(waitUntil([&] { return granted.has_value(); }));
    EXPECT_FALSE(*granted);
    // The defaults are shared by the whole process, so the switch is removed or later tests would
    // find notifications turned off.
    defaults.removeObjectForKey(QString::fromLatin1(UserNotificationCenter::kEnabledKey));

    QByteArray first, second;
    center.registerForRemoteNotifications([&](const QByteArray &t) { first = t; });
    center.registerForRemoteNotifications([&](const QByteArray &t) { second = t; });
    // Only the second answer is waited for, and the first is expected to be there by then: answers
    // come in the order of the calls.
    EXPECT_TRUE(waitUntil([&] { return !second.isEmpty(); }));
    EXPECT_EQ(first.size(), 32);
    // Registering again gives the same 32-byte token and does not make a new one.
    EXPECT_EQ(first, second);
}

TEST(LocalPaymentClientTest, AcceptsAReturnOnlyWhileWaiting)
{
    LocalPaymentClient payment;
    EXPECT_FALSE(payment.payOrder(QStringLiteral("order"), QStringLiteral("zo8"), nullptr));
    QVariantMap seen;
    const QUrl url(QStringLiteral("zo8://safepay/?resultStatus=9000&memo=ok"));
    // The same address is offered twice. Here nobody is waiting, so it is refused and the callback
    // is not run; after beginWaiting() it is accepted.
    EXPECT_FALSE(payment.processOrderWithPaymentResult(url, [&](const QVariantMap &r) { seen = r; }));
    EXPECT_TRUE(seen.isEmpty());
    QVariantMap started;
    payment.beginWaiting([&](const QVariantMap &r) { started = r; });
    // One accepted return runs both callbacks, the one given here and the one from beginWaiting(),
    // with equal maps made from the query of the address. It also ends the waiting.
    EXPECT_TRUE(payment.processOrderWithPaymentResult(url, [&](const QVariantMap &r) { seen = r; }));
    EXPECT_EQ(seen.value(QStringLiteral("resultStatus")).toString(), QStringLiteral("9000"));
    EXPECT_EQ(started, seen);
    EXPECT_FALSE(payment.isWaitingForResult());
}

TEST(LocalRedPacketClientTest, EnvelopeAndWalletScreensSayTheWalletIsNotHere)
{
    LocalRedPacketClient client;
    Window window;
    auto *root = new ViewController;
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    ScreenTestHelpers::settle();
    // Both screens go through the same checks: round 0 shows the details of one packet, round 1
    // the list. The trace names the round when a check fails.
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which);
        if (which == 0)
            client.presentPacketDetails(root, QStringLiteral("10001"), QStringLiteral("p1"), QStringLiteral("t"),
                                        QStringLiteral("0xe54141"));
        else
            client.presentPacketList(root, QStringLiteral("10001"), QStringLiteral("t"));
        ScreenTestHelpers::settle();
        auto *nav = qobject_cast<NavigationController *>(root->presentedViewController());
        // The next line goes through nav, so a missing screen, or one that is not in a navigation
        // controller, has to stop the test.
        ASSERT_NE(nav, nullptr);
        const auto texts = nav->topViewController()->findChildren<Label *>();
        bool said = false;
        // One label with the text is enough; the others on the screen may say anything.
        for (const Label *label : texts)
            said = said || label->text() == LocalRedPacketClient::kUnavailableText;
        EXPECT_TRUE(said);
        // Closing must really dismiss the screen, because the next round presents from the same
        // root.
        ASSERT_TRUE(ScreenTestHelpers::pressButton(nav, QStringLiteral("关闭")));
        ScreenTestHelpers::settle();
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    // Nothing to present over: nothing happens.
    client.presentPacketList(nullptr, QStringLiteral("10001"), QString());
}

TEST(LocalRedPacketClientTest, KeepsTheMemberOnlyOnceCreated)
{
    LocalRedPacketClient client;
    QString error;
    QVariantMap result;
    bool answered = false;
    // Both updates answer through this one callback, which overwrites the results of the call
    // before.
    auto done = [&](const QString &e, const QVariantMap &r) {
        error = e;
        result = r;
        answered = true;
    };
    // The same arguments are used again further down, so createRedPacket() alone makes the
    // difference between the error and the success.
    client.updateUserInfo(QStringLiteral("10001"), QStringLiteral("张伟"), QStringLiteral("http://a/b.png"), QString(), done);
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_FALSE(error.isEmpty());
    // Without this reset the second wait would end at once and the checks would read the first
    // answer.
    answered = false;
    client.createRedPacket(QStringLiteral("peilmo"), QStringLiteral("佩莫红包"), true);
    client.updateUserInfo(QStringLiteral("10001"), QStringLiteral("张伟"), QStringLiteral("http://a/b.png"), QString(), done);
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(result.value(QStringLiteral("respstat")).toString(), QStringLiteral("0000"));
    EXPECT_EQ(client.memberName(), QStringLiteral("张伟"));
}

TEST(LocalShareClientTest, NoPlatformIsInstalled)
{
    LocalShareClient share;
    share.setPlatform(ShareClient::WeChat, {QStringLiteral("wx"), QStringLiteral("s"), QStringLiteral("https://x")});
    // Setting the keys makes a platform registered, but not installed: the two are separate
    // answers. Even an address with the scheme just registered is not taken.
    EXPECT_TRUE(share.isRegistered(ShareClient::WeChat));
    EXPECT_FALSE(share.isInstalled(ShareClient::WeChat));
    EXPECT_FALSE(share.handleOpenURL(QUrl(QStringLiteral("wx://oauth?code=1"))));
    QString error;
    // The share call reports through its callback, where an empty text would mean success. The
    // wait therefore looks for any text first, and the exact one is compared afterwards.
    share.share(ShareClient::QQ, QStringLiteral("t"), QImage(), [&](const QString &e) { error = e; });
    EXPECT_TRUE(waitUntil([&] { return !error.isEmpty(); }));
    EXPECT_EQ(error, LocalShareClient::notInstalledText());
}

TEST(LocationManagerTest, PermissionAndTheFixedPosition)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // With nothing stored, the status is AuthorizedAlways. The steps below store other values,
    // which is why the key is removed afterwards.
    EXPECT_EQ(LocationManager::authorizationStatus(), LocationManager::AuthorizedAlways);
    LocationManager::setAuthorizationStatus(LocationManager::NotDetermined);
    LocationManager manager;
    // Asking changes the stored status only from a state that is still open, which is why
    // NotDetermined is set first.
    manager.requestWhenInUseAuthorization();
    EXPECT_EQ(LocationManager::authorizationStatus(), LocationManager::AuthorizedWhenInUse);
    LocationManager::setAuthorizationStatus(LocationManager::Denied);
    // A denied status also makes location services count as turned off.
    EXPECT_FALSE(LocationManager::locationServicesEnabled());
    std::optional<bool> ok;
    // A denied request is still answered, with false, so a caller does not wait for nothing.
    manager.requestLocation(200, [&](bool answer, const QGeoCoordinate &) { ok = answer; });
    EXPECT_TRUE(waitUntil([&] { return ok.has_value(); }));
    EXPECT_FALSE(*ok);
    // This puts the status back to its default. The request for the fixed position below needs
    // that, since it would be refused while Denied is stored.
    defaults.removeObjectForKey(QString::fromLatin1(LocationManager::kAuthorizationKey));

    // Without stored numbers the coordinate is invalid, which tells "none set" apart from a real
    // position.
    EXPECT_FALSE(LocationManager::fixedCoordinate().isValid());
    defaults.setDouble(QString::fromLatin1(LocationManager::kFixedLatitudeKey), 31.23);
    defaults.setDouble(QString::fromLatin1(LocationManager::kFixedLongitudeKey), 121.47);
    EXPECT_TRUE(LocationManager::fixedCoordinate().isValid());
    // The optional still holds the refusal from above; kept, it would end the next wait before the
    // new answer.
    ok.reset();
    manager.requestLocation(300, [&](bool answer, const QGeoCoordinate &) { ok = answer; });
    EXPECT_TRUE(waitUntil([&] { return ok.has_value(); }, 20000));
    EXPECT_TRUE(*ok);
    // Both numbers are removed, or later tests in this process would be given this position.
    defaults.removeObjectForKey(QString::fromLatin1(LocationManager::kFixedLatitudeKey));
    defaults.removeObjectForKey(QString::fromLatin1(LocationManager::kFixedLongitudeKey));
}

}  // namespace
