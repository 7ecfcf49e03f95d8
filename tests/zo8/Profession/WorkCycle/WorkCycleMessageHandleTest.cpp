/*
 * Feeds server-shaped messages to the message handler and checks the rows they leave, then checks
 * the counts that the marks source takes from stored messages. Messages go straight to handle,
 * except for the group of two replies, which passes through the receive engine because the point
 * is what happens when they arrive together. The tests follow which of a post's two copies a
 * message changes, and count requests of type 1415 to see when a post is fetched from the gateway.
 */
#include "WorkCycleFixture.h"

TEST_F(WorkCycleTest, TheHandlerTakesTheSixCircleTypesAndFilesThem)
{
    WorkCycleMessageHandle handle;
    EXPECT_EQ(handle.moduleType(), 15);
    struct Case {
        const char *btype;
        bool taken;
        int msgType;
        bool fromObject;
    };
    // Being taken and getting a message type are separate: 1410 and 1414 are taken yet keep
    // msgType 0, while 1409, 1412 and 1413 all become 19. Only 1407 and 1409 set
    // msgContentFromObject. 1408 and 1411 lie between handled codes, so a range check in the
    // handler would fail here.
    const Case cases[] = {
        {"1407", true, 18, true}, {"1409", true, 19, true}, {"1410", true, 0, false}, {"1412", true, 19, false},
        {"1413", true, 19, false}, {"1414", true, 0, false}, {"1408", false, 0, false}, {"1411", false, 0, false},
        {"x", false, 0, false},
    };
    for (const Case &c : cases) {
        // Content that is no JSON object is taken all the same and stores nothing.
        const auto m = received(QString::fromLatin1(c.btype), "1", QStringLiteral("[1]"));
        EXPECT_EQ(handle.handle(m), c.taken) << c.btype;
        EXPECT_EQ(m->updateType, c.taken ? 512 : 0) << c.btype;
        EXPECT_EQ(m->msgType, c.msgType) << c.btype;
        EXPECT_EQ(m->msgContentFromObject, c.fromObject) << c.btype;
    }
    EXPECT_EQ(db()->rowCount<WorkCycleData>(), 0);
    // The reply and praise types had no usable body here, so they must not start a fetch either.
    EXPECT_TRUE(gateway.requests(1415).isEmpty());
}

TEST_F(WorkCycleTest, PostsRepliesAndPraiseReachBothCopiesOfTheMember)
{
    WorkCycleMessageHandle handle;
    ASSERT_TRUE(handle.handle(cycleMessage("1407", postJson("2345"))));
    ASSERT_TRUE(stored("2345", false));
    ASSERT_TRUE(stored("2345", true));
    // The key joins owner, message id and temp flag, here "10001+2345+1", which keeps the two
    // copies apart as separate rows.
    EXPECT_EQ(stored("2345", true)->primaryKeyValue(), kMid + "+2345+1");

    // Reply 31 is added, then praise from 10003 and from 10002, and 1413 takes back the praise of
    // 10003. What stays is the praise of 10002, shown by the contact's name, and it is listed
    // ahead of the reply although it came later.
    ASSERT_TRUE(handle.handle(cycleMessage("1409", replyJson("2345", "31", "10003"))));
    ASSERT_TRUE(handle.handle(cycleMessage("1412", replyJson("2345", "", "10003"))));
    ASSERT_TRUE(handle.handle(cycleMessage("1412", replyJson("2345", "", "10002"))));
    ASSERT_TRUE(handle.handle(cycleMessage("1413", replyJson("2345", "", "10003"))));
    for (const bool temp : {false, true})
        EXPECT_EQ(replyIds(*stored("2345", temp)), (QStringList{"praise:李娜", "31"})) << temp;

    // A deleted reply leaves both copies.
    ASSERT_TRUE(handle.handle(cycleMessage("1410", replyJson("2345", "31", "10003"))));
    for (const bool temp : {false, true})
        EXPECT_EQ(replyIds(*stored("2345", temp)), (QStringList{"praise:李娜"})) << temp;
    // The 1407 message stored both copies, so none of the later messages had a reason to fetch the
    // post.
    EXPECT_TRUE(gateway.requests(1415).isEmpty());
}

TEST_F(WorkCycleTest, AReplyToAPostWithoutMessageCopyFetchesItOnce)
{
    // The answer echoes the requested id but carries other text than the local post, so the
    // content shows which source filled a copy.
    gateway.on(1415, [](const GatewayRequest &r) {
        QJsonObject post = postJson(r.value(QStringLiteral("msId")));
        post.insert("content", "服务器的");
        return QJsonObject{{"ret", 0}, {"object", post}};
    });
    // Only the copy with temp off exists now; the one with temp on has to come from the gateway.
    ASSERT_TRUE(postOf(postJson("2345"))->inserToStorage());
    WorkCycleMessageHandle handle;

    // A group of two replies about the post: one transaction, one request.
    QJsonArray list;
    for (const auto &[sendNo, reply] : {std::pair{"9101", replyJson("2345", "31", "10003")},
                                        std::pair{"9102", replyJson("2345", "32", "10002")}})
        list.append(QJsonObject{{"send_no", sendNo}, {"btype", "1409"}, {"content", json(reply)}, {"warn_type", 1},
                                {"gmtCreate", "1700000000000"}});
    const QString acknowledged = engine()->handleMessages(
        *PelmoMsgReceiveModule::messagesFromList(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))));
    // The result is a comma-separated list. An empty string would split into one part, so two
    // parts mean that both messages were acknowledged.
    EXPECT_EQ(acknowledged.split(QLatin1Char(',')).size(), 2);
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("msgType=19"))), 2);
    EXPECT_EQ(replyIds(*stored("2345", false)), (QStringList{"31", "32"}));
    // The fetch finishes after handleMessages has returned, so the copy has to be waited for
    // before the requests are counted.
    ASSERT_TRUE(waitUntil([&] { return bool(stored("2345", true)); }));
    EXPECT_EQ(gateway.requests(1415).size(), 1);
    const GatewayRequest request = gateway.requests(1415).first();
    EXPECT_EQ(request.value(QStringLiteral("msId")), QStringLiteral("2345"));
    EXPECT_FALSE(request.pairs.contains(QStringLiteral("mCoId")));
    EXPECT_EQ(stored("2345", true)->content, QStringLiteral("服务器的"));

    // With the message copy stored, praise asks nothing more.
    ASSERT_TRUE(handle.handle(cycleMessage("1412", replyJson("2345", "", "10002"))));
    EXPECT_EQ(replyIds(*stored("2345", true)).first(), QStringLiteral("praise:李娜"));
    // The condition never holds, so the wait runs to its limit and gives an unwanted second
    // request time to show up before the count.
    waitUntil([] { return false; }, 100);
    EXPECT_EQ(gateway.requests(1415).size(), 1);
}

TEST_F(WorkCycleTest, ADeletedPostLeavesOnlyTheRowsOfTheMemberItWasFor)
{
    WorkCycleMessageHandle handle;
    // Each 1407 files two rows, so the three messages leave six: post 2345 for 10001, the same
    // post for 10002, and post 2346 for 10001. The deletion further down may take only the first
    // pair.
    ASSERT_TRUE(handle.handle(cycleMessage("1407", postJson("2345"))));
    ASSERT_TRUE(handle.handle(cycleMessage("1407", postJson("2345"), QStringLiteral("10002"))));
    ASSERT_TRUE(handle.handle(cycleMessage("1407", postJson("2346"))));
    // A crafted id deletes nothing.
    ASSERT_TRUE(handle.handle(cycleMessage("1414", QJsonObject{{"msgId", "2345' or '1'='1"}})));
    EXPECT_EQ(db()->rowCount<WorkCycleData>(), 6);

    ASSERT_TRUE(handle.handle(cycleMessage("1414", QJsonObject{{"msgId", "2345"}})));
    EXPECT_FALSE(stored("2345", false));
    EXPECT_FALSE(stored("2345", true));
    EXPECT_TRUE(stored("2345", false, QStringLiteral("10002")));
    EXPECT_TRUE(stored("2346", true));
}

TEST_F(WorkCycleTest, TheMeTabMarksCountUnreadCircleMessages)
{
    struct Row {
        int msgType, warnType, readed;
        const char *owner;
    };
    // For 10001 the first two rows are the alerting ones, as the third is already read. The two
    // rows 18, 0, 0 are the silent new posts; the silent 19 is a circle message but no new post.
    // The last two rows must not count: one belongs to 10002, the other has type 12.
    const Row rows[] = {{18, 1, 0, "10001"}, {19, 1, 0, "10001"}, {19, 1, 1, "10001"}, {18, 0, 0, "10001"},
                        {18, 0, 0, "10001"}, {19, 0, 0, "10001"}, {18, 1, 0, "10002"}, {12, 1, 0, "10001"}};
    int n = 0;
    for (const Row &r : rows) {
        auto m = received(QStringLiteral("1407"), QString::number(++n), QStringLiteral("{}"));
        m->msgType = r.msgType;
        m->warn_type = r.warnType;
        m->readed = r.readed;
        m->setUserMid(QLatin1String(r.owner));
        ASSERT_TRUE(m->inserToStorage());
    }
    // Both posts are copies with temp on. The one with the later gmtCreate was written by 10002,
    // so that contact's picture is the logo expected below.
    auto older = postOf(postJson("1", "10003"));
    older->temp = true;
    older->gmtCreate = QStringLiteral("1700000000000");
    auto newer = postOf(postJson("2", "10002"));
    newer->temp = true;
    newer->gmtCreate = QStringLiteral("1800000000000");
    ASSERT_TRUE(older->inserToStorage());
    ASSERT_TRUE(newer->inserToStorage());

    WorkCycleMarksSource marks;
    EXPECT_EQ(marks.alertingCircleCount(kMid), 2);
    EXPECT_EQ(marks.silentNewPostCount(kMid), 2);
    EXPECT_EQ(marks.newestPostWriterLogo(kMid), QStringLiteral("zo/avatar/lina.png"));
    marks.markSilentNewPostsRead(kMid);
    // Marking touches the silent posts only: their count falls from 2 to 0 while the two alerting
    // messages stay unread.
    EXPECT_EQ(marks.silentNewPostCount(kMid), 0);
    EXPECT_EQ(marks.alertingCircleCount(kMid), 2);
    EXPECT_EQ(SettingMarksSource::shared() != nullptr, true);
}
