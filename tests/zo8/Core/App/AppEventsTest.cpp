// Events of the running client: becoming active, push, notifications,
// URLs, the background.

#include "AppTestFixture.h"

#include "Core/App/PelmoAppLifeCycle.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/ShareInbox.h"
#include "Profession/Account/Screens/LoginRegNavViewController.h"

#include "foundation/NotificationCenter.h"
#include "services/LocalPaymentClient.h"
#include "services/LocalPushClient.h"
#include "services/LocalRedPacketClient.h"
#include "services/PaymentClient.h"
#include "services/PushClient.h"
#include "services/RedPacketClient.h"

#include <QFileInfo>
#include <QPointer>
#include <QTemporaryFile>

namespace {

// Adds a local push client and a counter of became-active notices to the shared fixture. Tests
// call the delegate's event methods directly and then read the fakes' counters or the gateway's
// requests.
class EventsTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        push = std::make_shared<LocalPushClient>();
        PushClient::setShared(push);
        // Request types 321 and 312 succeed by default; a test that needs a failure registers its
        // own answer for the type afterwards.
        gateway.on(321, [](const GatewayRequest &) { return ok(); });
        gateway.on(312, [](const GatewayRequest &) { return ok(); });
        // The observer captures this fixture, so the token has to be kept for removal in TearDown.
        token = NotificationCenter::defaultCenter().addObserver(
            PelmoAppDelegate::kDidBecomeActiveNotification, [this](const Notification &) { ++activeNotices; });
    }
    void TearDown() override
    {
        // The observer goes first: its callback increments a member of this fixture and must not
        // outlive it.
        NotificationCenter::defaultCenter().removeObserver(token);
        PushClient::setShared(nullptr);
        AppTestFixture::TearDown();
    }

    std::shared_ptr<LocalPushClient> push;
    NotificationCenter::Token token = 0;
    int activeNotices = 0;
};

// With nobody logged in, activation still posts its notice and asks once for company contacts, but
// it pulls no messages, leaves friends alone and sends no login report.
TEST_F(EventsTest, BecomingActiveWithoutMemberOnlyRefreshesCompanyContacts)
{
    makeApp()->applicationDidBecomeActive();
    settle();
    EXPECT_EQ(receive->pulls, 0);
    EXPECT_EQ(contacts->companyUpdates, 1);
    EXPECT_EQ(contacts->friendUpdates, 0);
    EXPECT_EQ(activeNotices, 1);
    EXPECT_EQ(count(321), 0);
}

TEST_F(EventsTest, BecomingActivePullsRefreshesAndReportsTheLoginOncePerDay)
{
    logIn();
    hub.setIsPlaySound(true);
    makeApp()->applicationDidBecomeActive();
    // The flag was set to true just before, so this proves that activation itself resets it.
    EXPECT_FALSE(hub.isPlaySound());
    EXPECT_EQ(receive->pulls, 1);
    // With a member the company contacts are asked for twice in one activation, against once
    // without a member.
    EXPECT_EQ(contacts->companyUpdates, 2);
    EXPECT_EQ(contacts->friendUpdates, 1);
    EXPECT_EQ(activeNotices, 1);
    ASSERT_TRUE(waitForRequests(321, 1));
    const GatewayRequest log = *gateway.lastRequest(321);
    EXPECT_EQ(log.value(QStringLiteral("mid")), kMid);
    EXPECT_EQ(log.value(QStringLiteral("zoVer")), QStringLiteral("5.3.2"));
    EXPECT_FALSE(log.value(QStringLiteral("model")).isEmpty());
    const QString key = UserDefaultsKeyManager::getReportLoginLog(kMid);
    // The gateway counts a request before the client has handled its answer. Waiting for the
    // stored marker ensures that the next activation finds it; otherwise a second report could go
    // out and the same-day check would fail by chance.
    ASSERT_TRUE(waitUntil([&] { return UserDefaults::standardUserDefaults().contains(key); }));

    // Later the same day: no second report.
    now += 6 * 3600 * 1000LL;
    // The fixture's clock starts at 09:00, so six hours more make it 15:00 of the same day.
    app->applicationDidBecomeActive();
    // Nothing can be waited for when no request is expected, so a fixed pause gives an unwanted
    // report time to reach the gateway before the count is read.
    settle(800);
    EXPECT_EQ(count(321), 1);
    EXPECT_EQ(receive->pulls, 2);

    // After midnight: reported again.
    now += 12 * 3600 * 1000LL;
    // Twelve hours after 15:00 is 03:00 of the next day. Only 18 hours have passed since the first
    // report, so the rule follows the calendar day and not a span of 24 hours.
    app->applicationDidBecomeActive();
    EXPECT_TRUE(waitForRequests(321, 2));
}

// The once-a-day marker may be written only after a successful answer. Here ret is -1, so the
// marker stays absent and an activation five seconds later sends the report again.
TEST_F(EventsTest, AFailedLoginReportIsRetriedAtTheNextActivation)
{
    logIn();
    gateway.on(321, [](const GatewayRequest &) {
        return QJsonObject{{QStringLiteral("ret"), -1}, {QStringLiteral("msg"), QStringLiteral("busy")}};
    });
    makeApp()->applicationDidBecomeActive();
    ASSERT_TRUE(waitForRequests(321, 1));
    // Lets the refusal be handled before the marker is checked; checking at once would pass even
    // if a failed answer stored it.
    settle();
    EXPECT_FALSE(UserDefaults::standardUserDefaults().contains(UserDefaultsKeyManager::getReportLoginLog(kMid)));
    now += 5000;
    app->applicationDidBecomeActive();
    EXPECT_TRUE(waitForRequests(321, 2));
}

// The first payload comes without a member and pulls nothing; the second has an empty body but a
// member, and pulls once. Both are acknowledged, in order of arrival, with the ids passed as
// second and third argument.
TEST_F(EventsTest, PayloadsPullOnlyForAMemberAndAreAlwaysAcknowledged)
{
    makeApp();
    app->pushClientDidReceivePayload(QByteArray("x"), QStringLiteral("t1"), QStringLiteral("m1"), true, QString());
    EXPECT_EQ(receive->remotePulls, 0);
    logIn();
    app->pushClientDidReceivePayload(QByteArray(), QStringLiteral("t2"), QStringLiteral("m2"), false, QString());
    EXPECT_EQ(receive->remotePulls, 1);
    EXPECT_EQ(push->feedbacks(), (QStringList{QStringLiteral("90001:t1:m1"), QStringLiteral("90001:t2:m2")}));
}

// Runs the whole path from the client's wake through its delegate, the app, to the receive module,
// where the other payload test calls the delegate method itself.
TEST_F(EventsTest, TheLocalPushClientWakesThePull)
{
    logIn();
    makeApp();
    ASSERT_TRUE(push->startWithAppId(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), app.get()));
    push->wake();
    EXPECT_EQ(receive->remotePulls, 1);
    // The client was handed a raw pointer to the app, and the fixture's push member outlives the
    // app in TearDown, so it is stopped here.
    push->stop();
}

TEST_F(EventsTest, DeviceRegistrationNeedsMemberTokenAndClientId)
{
    makeApp();
    app->pushClientDidRegisterClient(QStringLiteral("client-7"));
    app->didRegisterForRemoteNotificationsWithDeviceToken(QByteArray::fromHex("0a0b0c"));
    // The three token bytes become lowercase hex with leading zeros kept: 0a 0b 0c gives "0a0b0c",
    // not "abc".
    EXPECT_EQ(app->deviceToken(), QStringLiteral("0a0b0c"));
    settle();
    // Client id and device token are both known by now, so the missing member is what holds the
    // request back.
    EXPECT_EQ(count(312), 0);

    logIn();
    app->setApplicationIconBadgeNumber(4);
    // Logging in through the fixture only sets the hub's user, so the registration has to be
    // triggered by hand. The client id and token received earlier must still be remembered for it.
    app->sendDeviceToken();
    ASSERT_TRUE(waitForRequests(312, 1));
    const GatewayRequest r = *gateway.lastRequest(312);
    EXPECT_EQ(r.value(QStringLiteral("mFlag")), QStringLiteral("client-7"));
    EXPECT_EQ(r.value(QStringLiteral("pushType")), QStringLiteral("18"));
    EXPECT_EQ(push->alias(), kMid);
    // Registering also clears the icon badge; it was set to 4 above so that a zero means
    // something.
    EXPECT_EQ(app->applicationIconBadgeNumber(), 0);
}

TEST_F(EventsTest, RemindersGoToTheirFeatureAndNothingElse)
{
    int tasks = 0;
    int attendance = 0;
    // Handlers are registered on the class, not on an app object, so this works before makeApp.
    PelmoAppDelegate::registerReminderHandler(QStringLiteral("taskAlert"), [&](const LocalNotification &) { ++tasks; });
    PelmoAppDelegate::registerReminderHandler(QStringLiteral("AttendAlert"), [&](const LocalNotification &) { ++attendance; });
    makeApp();
    LocalNotification n;
    n.userInfo.insert(QStringLiteral("type"), QStringLiteral("taskAlert"));
    app->willPresentNotification(n, false);
    n.userInfo.insert(QStringLiteral("type"), QStringLiteral("AttendAlert"));
    app->didReceiveLocalNotification(n);
    n.userInfo.insert(QStringLiteral("type"), QStringLiteral("other"));
    // A type without a handler changes neither counter, as the totals of one each show.
    app->didReceiveLocalNotification(n);
    // A push shown in front pulls instead.
    app->willPresentNotification(n, true);
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(attendance, 1);
    EXPECT_EQ(receive->remotePulls, 1);
    // The handlers refer to local counters of this test while the registry outlives it, so both
    // entries are emptied before returning.
    PelmoAppDelegate::registerReminderHandler(QStringLiteral("taskAlert"), nullptr);
    PelmoAppDelegate::registerReminderHandler(QStringLiteral("AttendAlert"), nullptr);
}

// Every openURL here returns true, whether or not the payment counts, so the proof lies in
// paymentsDone. A return counts when a payment waits and its status is 9000; a status of 6001
// leaves the count at 0.
TEST_F(EventsTest, APaymentReturnCountsOnlyWhileAPaymentWaits)
{
    auto payment = std::make_shared<LocalPaymentClient>();
    auto redPacket = std::make_shared<LocalRedPacketClient>();
    PaymentClient::setShared(payment);
    RedPacketClient::setShared(redPacket);
    makeApp();
    const QUrl paid(QStringLiteral("zo8://safepay/?resultStatus=9000"));
    EXPECT_TRUE(app->openURL(paid));
    EXPECT_EQ(redPacket->paymentsDone(), 0);

    // Each accepted return needs its own waiting payment, hence the second beginWaiting before the
    // next URL is opened.
    payment->beginWaiting(nullptr);
    EXPECT_TRUE(app->openURL(QUrl(QStringLiteral("zo8://safepay/?resultStatus=6001"))));
    EXPECT_EQ(redPacket->paymentsDone(), 0);
    payment->beginWaiting(nullptr);
    EXPECT_TRUE(app->openURL(paid));
    EXPECT_EQ(redPacket->paymentsDone(), 1);
    // The same return a second time is refused.
    EXPECT_TRUE(app->openURL(paid));
    EXPECT_EQ(redPacket->paymentsDone(), 1);
    PaymentClient::setShared(nullptr);
    RedPacketClient::setShared(nullptr);
}

TEST_F(EventsTest, OtherUrlsGoToTheSharePlatforms)
{
    makeApp();
    // Unlike the payment and file URLs of the other tests, this one is not taken, and the caller
    // learns so from the false result.
    EXPECT_FALSE(app->openURL(QUrl(QStringLiteral("wx123://oauth?code=1"))));
}

TEST_F(EventsTest, AFileWithoutCompanySessionOpensTheLoginFlow)
{
    // The real login screen is registered here because the test inspects its own members, not just
    // which screen was shown.
    ControllerManager::registerScreen<LoginRegNavViewController>(QStringLiteral("LoginRegNavViewController"));
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("report");
    file.flush();
    makeWindow();
    makeApp();
    // A session without a current company.
    ASSERT_TRUE(logIn(QString())->inserToStorage());
    EXPECT_TRUE(app->openURL(QUrl::fromLocalFile(file.fileName())));
    auto *flow = qobject_cast<LoginRegNavViewController *>(window->rootViewController());
    ASSERT_NE(flow, nullptr);
    // The flow cannot be backed out of, and it carries a success callback, so that something can
    // follow once the login is done.
    EXPECT_FALSE(flow->bBack());
    EXPECT_TRUE(bool(flow->loginSuccessCallback()));
}

TEST_F(EventsTest, AFileIsCopiedIntoTheInboxBeforeThePickerGetsIt)
{
    // A guarded pointer turns null if the screen is destroyed, so the later assertion fails
    // cleanly where a raw pointer would dangle.
    QPointer<ViewController> picker;
    ControllerManager::registerScreen(QStringLiteral("ExteriorShareRootViewController"), [&picker]() -> ViewController * {
        picker = new ViewController;
        return picker;
    });
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("report");
    // Writes are buffered; without the flush the app, which opens the file by name, could copy an
    // empty file.
    file.flush();
    makeWindow();
    makeApp();
    ASSERT_TRUE(logIn()->inserToStorage());
    EXPECT_TRUE(app->openURL(QUrl::fromLocalFile(file.fileName())));
    ASSERT_TRUE(picker);
    // The picker receives the path as a dynamic property, so a plain ViewController can stand in
    // for the real screen.
    const QString path = picker->property("sendFilePath").toString();
    // Three checks belong together: the path is not the original, it lies in the inbox, and the
    // copy has the same bytes.
    EXPECT_NE(path, QFileInfo(file.fileName()).absoluteFilePath());
    EXPECT_TRUE(ShareInbox::contains(path));
    QFile copy(path);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("report"));
}

TEST_F(EventsTest, AMissingFileIsIgnored)
{
    makeWindow();
    makeApp();
    ViewController *before = window->rootViewController();
    // A missing file still counts as handled, so the result is true; the unchanged root screen
    // shows that nothing was opened.
    EXPECT_TRUE(app->openURL(QUrl(QStringLiteral("file:///nonexistent/zo8/../secret.txt"))));
    EXPECT_EQ(window->rootViewController(), before);
}

TEST_F(EventsTest, GoingToTheBackgroundSetsTheIconBadge)
{
    logIn();
    makeApp();
    receive->unread = 0;
    // Both badges start at 3, so the zeros below show that an unread count of 0 is really written
    // and not skipped.
    app->setApplicationIconBadgeNumber(3);
    push->setBadge(3);
    app->applicationDidEnterBackground();
    EXPECT_EQ(app->applicationIconBadgeNumber(), 0);
    EXPECT_EQ(push->badge(), 0);
    receive->unread = 7;
    app->applicationDidEnterBackground();
    EXPECT_EQ(app->applicationIconBadgeNumber(), 7);
    EXPECT_EQ(push->badge(), 7);
}

}  // namespace
