// A message queued through the gateway's control endpoint reaches the
// handlers after the push wake-up, is stored and acknowledged, and the
// inbox is empty afterwards; paging of the pull.

#include "MessageFixture.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Profession/Message/Exterior/ExteriorMessageHandle.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "services/LocalPushClient.h"
#include "services/PushClientDelegate.h"
#include "Foundation/GlobalOperationQueue.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSemaphore>
#include <QTest>
#include <QTimer>

namespace {

// What the application delegate does with a payload: pull, with sound.
class PullingDelegate : public PushClientDelegate {
public:
    explicit PullingDelegate(PelmoMsgReceiveModule *engine) : m_engine(engine) {}
    void pushClientDidRegisterClient(const QString &) override {}
    void pushClientDidOccurError(const QString &) override {}
    void pushClientDidReceivePayload(const QByteArray &, const QString &, const QString &, bool, const QString &) override
    {
        ++payloads;
        m_engine->didReceiveRemoteNotification({});
    }
    void pushClientDidSendMessage(const QString &, int) override {}
    int payloads = 0;

private:
    PelmoMsgReceiveModule *m_engine;
};

// Queues `count` messages of type 12 for `to`, numbered in their content;
// answers `to`.
QString queueNumbered(GatewayMessages &inbox, const QString &to, int count)
{
    for (int i = 0; i < count; ++i)
        inbox.queue(to, {{"btype", 12}, {"content", QString::number(i)}});
    return to;
}

int postQueue(const QString &base, const QJsonObject &body)
{
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(base + QStringLiteral("local/queue")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(10000);
    QNetworkReply *reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    waitUntil([reply] { return reply->isFinished(); });
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    delete reply;
    return status;
}

TEST_F(MessageTest, QueuedMessageArrivesAfterTheWakeUpAndIsAcknowledged)
{
    engine->addHandle(std::make_shared<ExteriorMessageHandle>());
    PullingDelegate delegate(engine.get());
    LocalPushClient push;
    push.setWakeQuery(&PelmoAppDelegate::pushWakeQuery);
    push.setWakeAddress(gateway.baseUrl() + QStringLiteral("local/wake"));
    ASSERT_TRUE(push.startWithAppId(QStringLiteral("local"), QStringLiteral("key"), QStringLiteral("secret"), &delegate));
    ASSERT_TRUE(waitUntil([&] { return push.wakeGeneration() >= 0; }));

    const QString to = QString::fromLatin1(kMid);
    EXPECT_EQ(postQueue(gateway.baseUrl(), {{"to", to},
                                            {"btype", 3001},
                                            {"warn_type", 1},
                                            {"voiceType", 1},
                                            {"content", QJsonObject{{"title", "系统通知"}, {"content", "今晚维护"}}}}),
              200);
    EXPECT_EQ(postQueue(gateway.baseUrl(), {{"to", to}, {"btype", 777}}), 200);
    EXPECT_EQ(postQueue(gateway.baseUrl(), {{"btype", 777}}), 400) << "a message needs a recipient";
    // The wake-up may already have pulled and acknowledged them: count what was stored, not what waits.

    ASSERT_TRUE(waitUntil([&] { return storedSendNos().size() == 2; }, 20000));
    EXPECT_GE(delegate.payloads, 1);
    ASSERT_TRUE(waitUntil([&] { return inbox->inbox(to).isEmpty(); }, 20000)) << "acknowledged";
    const auto exterior = hub.dbModule()->searchSingle<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("btype=?"), {"3001"}));
    ASSERT_NE(exterior, nullptr);
    EXPECT_EQ(exterior->msgType, 14);
    EXPECT_EQ(exterior->alert(), QStringLiteral("今晚维护"));
    settle();
    EXPECT_EQ(notifications, QStringList{"今晚维护"});
    EXPECT_EQ(sounds, QStringList{"new"});
    EXPECT_EQ(storedSendNos(QStringLiteral("parked=1")).size(), 1);

    // The pull carried the badge total; 371 came before 372.
    const auto pulls = gateway.requests(371);
    ASSERT_FALSE(pulls.isEmpty());
    EXPECT_EQ(pulls.first().value(QStringLiteral("iosDesktopCount")), QStringLiteral("0"));
    push.stop();
}

// The server back after a while away, at the count it had: one pull, so
// that what failed meanwhile is asked for again.
TEST_F(MessageTest, APollAnsweredAgainAfterTheServerWasAwayWakesThePullOnce)
{
    PullingDelegate delegate(engine.get());
    LocalPushClient push;
    push.setWakeIntervalMs(0);
    push.setWakeQuery(&PelmoAppDelegate::pushWakeQuery);
    push.setWakeAddress(gateway.baseUrl() + QStringLiteral("local/wake"));
    ASSERT_TRUE(push.startWithAppId(QStringLiteral("local"), QStringLiteral("key"), QStringLiteral("secret"), &delegate));
    ASSERT_TRUE(waitUntil([&] { return push.wakeGeneration() >= 0; }));
    const qint64 generation = push.wakeGeneration();
    const int before = delegate.payloads;

    const quint16 port = gateway.port();
    gateway.stop();
    waitUntil([] { return false; }, 1000);
    EXPECT_EQ(delegate.payloads, before) << "no pull while it is away";
    ASSERT_TRUE(gateway.start(port));
    ASSERT_TRUE(waitUntil([&] { return delegate.payloads == before + 1; }, 15000));
    EXPECT_EQ(push.wakeGeneration(), generation);
    waitUntil([] { return false; }, 500);
    EXPECT_EQ(delegate.payloads, before + 1);
    push.stop();
}

TEST_F(MessageTest, PullsPageThroughTheInboxOldestFirst)
{
    auto all = addHandler({QStringLiteral("12")});
    const QString to = queueNumbered(*inbox, QString::fromLatin1(kMid), GatewayMessages::kPageSize + 5);

    engine->loadUnreadMsg(QString());
    ASSERT_TRUE(waitUntil([&] { return all->taken.size() == GatewayMessages::kPageSize; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return inbox->inbox(to).size() == 5; }, 20000));
    EXPECT_EQ(all->taken.first(), QStringLiteral("100001"));
    engine->loadUnreadMsg(QString());
    ASSERT_TRUE(waitUntil([&] { return inbox->inbox(to).isEmpty(); }, 20000));
    EXPECT_EQ(all->taken.size(), GatewayMessages::kPageSize + 5);

    // A contact load under way: no pull while it lasts; the one asked for
    // meanwhile follows once it ended (the wake-up is not lost).
    const auto before = gateway.requests(371).size();
    hub.setOperatorLock(true);
    engine->loadUnreadMsg(QString());
    waitUntil([] { return false; }, PelmoMsgReceiveModule::kLockRetryMs + 500);
    EXPECT_EQ(gateway.requests(371).size(), before);
    hub.setOperatorLock(false);
    EXPECT_TRUE(waitUntil([&] { return gateway.requests(371).size() == before + 1; }, 5000));
}

// A message queued before the wake-up poll began (before the login, say)
// is pulled on the poll's first answer: nothing else would wake for it.
TEST_F(MessageTest, TheFirstWakeUpAnswerPullsWhatWaitedBefore)
{
    auto all = addHandler({QStringLiteral("12")});
    const QString to = QString::fromLatin1(kMid);
    inbox->queue(to, {{"btype", 12}});
    PullingDelegate delegate(engine.get());
    LocalPushClient push;
    push.setWakeQuery(&PelmoAppDelegate::pushWakeQuery);
    push.setWakeAddress(gateway.baseUrl() + QStringLiteral("local/wake"));
    ASSERT_TRUE(push.startWithAppId(QStringLiteral("local"), QStringLiteral("key"), QStringLiteral("secret"), &delegate));
    EXPECT_TRUE(waitUntil([&] { return all->taken.size() == 1; }, 10000));
    EXPECT_TRUE(waitUntil([&] { return inbox->inbox(to).isEmpty(); }, 10000));
    push.stop();
}

// A chat left open during a long pull wakes the pull again and again (each
// read report it sends is news for the partner): the pages still come one
// request at a time, each asked for only after the one before was
// acknowledged, so no page is fetched twice.
TEST_F(MessageTest, WakeUpsDuringAPullAskForOnePageAtATime)
{
    auto all = addHandler({QStringLiteral("12")});
    constexpr int pages = 3;
    const QString to = queueNumbered(*inbox, QString::fromLatin1(kMid), pages * GatewayMessages::kPageSize);
    PullingDelegate delegate(engine.get());
    LocalPushClient push;
    push.setWakeQuery(&PelmoAppDelegate::pushWakeQuery);
    push.setWakeAddress(gateway.baseUrl() + QStringLiteral("local/wake"));
    ASSERT_TRUE(push.startWithAppId(QStringLiteral("local"), QStringLiteral("key"), QStringLiteral("secret"), &delegate));
    QTimer wakeUps;
    QObject::connect(&wakeUps, &QTimer::timeout, [&] { engine->didReceiveRemoteNotification({}); });
    wakeUps.start(2);

    engine->loadUnreadMsg(QString());
    ASSERT_TRUE(waitUntil([&] { return inbox->inbox(to).isEmpty(); }, 60000));
    wakeUps.stop();
    push.stop();
    settle();
    dispatchWaitForBackground(20000);

    EXPECT_EQ(all->taken.size(), pages * GatewayMessages::kPageSize) << "each message handled once";
    // In arrival order: a pull, its acknowledgement, the next pull.
    int pulls = 0;
    bool acknowledged = true;
    for (const GatewayRequest &r : gateway.requests()) {
        if (r.itype == 371) {
            EXPECT_TRUE(acknowledged) << "pull " << pulls + 1 << " asked before the page in hand was acknowledged";
            ++pulls;
            acknowledged = false;
        } else if (r.itype == 372) {
            acknowledged = true;
        }
    }
    EXPECT_LE(pulls, pages + 2);
}

// An upload running on the upload queue (a file, the read reports of an
// open chat) does not hold the pull: each page's acknowledgement goes past
// it, and the next page follows.
TEST_F(MessageTest, APullGoesOnWhileTheUploadQueueIsBusy)
{
    auto all = addHandler({QStringLiteral("12")});
    constexpr int pages = 2;
    const QString to = queueNumbered(*inbox, QString::fromLatin1(kMid), pages * GatewayMessages::kPageSize);
    // Held until the test ends; the queue's block keeps what it waits on.
    const auto held = std::make_shared<QSemaphore>();
    struct Release {
        std::shared_ptr<QSemaphore> held;
        ~Release() { held->release(); }
    } release{held};
    GlobalOperationQueue::uploadQueue().addOperation([held] { held->acquire(); });
    // The partner's news keeps waking the member meanwhile.
    QTimer wakeUps;
    QObject::connect(&wakeUps, &QTimer::timeout, [&] { engine->didReceiveRemoteNotification({}); });
    wakeUps.start(20);

    engine->loadUnreadMsg(QString());
    ASSERT_TRUE(waitUntil([&] { return inbox->inbox(to).isEmpty(); }, 30000))
        << inbox->inbox(to).size() << " messages left unacknowledged while the upload queue is busy";
    wakeUps.stop();
    EXPECT_EQ(all->taken.size(), pages * GatewayMessages::kPageSize);
}

// A pull whose answer comes after the logout: its messages were stored
// inside a write with no member to read (a refused read), now they wait in
// the inbox for the next login.
TEST_F(MessageTest, APullAnsweredAfterTheLogoutStoresNothingAndLeavesTheInbox)
{
    auto all = addHandler({QStringLiteral("12")});
    const QString to = queueNumbered(*inbox, QString::fromLatin1(kMid), 3);
    const auto user = hub.loginUser();
    engine->loadUnreadMsg(QString());
    hub.setLoginUser(nullptr);
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(371).isEmpty(); }, 20000));
    QTest::qWait(300);
    settle();
    dispatchWaitForBackground(20000);
    EXPECT_TRUE(all->taken.isEmpty());
    EXPECT_TRUE(storedSendNos().isEmpty());
    EXPECT_EQ(inbox->inbox(to).size(), 3);

    hub.setLoginUser(user);
    engine->loadUnreadMsg(QString());
    ASSERT_TRUE(waitUntil([&] { return all->taken.size() == 3; }, 20000)) << "the next login gets them";
    ASSERT_TRUE(waitUntil([&] { return inbox->inbox(to).isEmpty(); }, 20000)) << "and acknowledges them";
}

}  // namespace

// The message centre's row is listed by its stored time: a message for the
// centre gives the row that time as it is stored, so a long list opens with
// the row in its place rather than after every other.
TEST_F(MessageTest, AMessageForTheCentreGivesItsRowTheStoredTime)
{
    engine->addHandle(std::make_shared<ExteriorMessageHandle>());
    hub.dbModule()->createTableWithModelClass<PelmoMsgGroupData>();
    hub.dbModule()->deleteWithClass(QVRRecordClass::of<PelmoMsgGroupData>(), QVRDBWhere());
    PelmoMsgGroupData::createModel();
    const auto centreTime = [&] {
        const auto row = hub.dbModule()->searchSingle<PelmoMsgGroupData>(
            QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {QString::fromLatin1(kMid), PelmoMsgGroupData::kTypeMessageCentre}));
        return row ? row->currentTime : QStringLiteral("none");
    };
    ASSERT_NE(centreTime(), QStringLiteral("none"));
    inbox->queue(QString::fromLatin1(kMid), {{"btype", 3001},
                                             {"warn_type", 1},
                                             {"gmtCreate", "1767225600000"},
                                             {"content", QJsonObject{{"title", "系统通知"}, {"content", "今晚维护"}}}});
    engine->loadUnreadMsg(QString());
    ASSERT_TRUE(waitUntil([&] { return storedSendNos().size() == 1; }, 20000));
    EXPECT_EQ(centreTime(), QStringLiteral("1767225600000"));
    // Its acknowledgement goes out before the next test reads the gateway's.
    EXPECT_TRUE(waitUntil([&] { return inbox->inbox(QString::fromLatin1(kMid)).isEmpty(); }, 20000));
}
