/*
 * Feeds hand-built circle messages to ShareMessageHandle and checks what it leaves on the message,
 * in the local database and among the gateway's recorded requests. Outcomes settled locally are
 * asserted straight after handle(), while a post fetched with request 504 arrives later and has to
 * be waited for. A post can be stored as two copies, told apart by their temp flag, and the cases
 * cover which copy each btype writes, changes or removes. The last case sends a whole pulled group
 * through the engine instead of calling the handler directly.
 */
#include "WeiboFixture.h"

TEST_F(WeiboTest, OnlyCircleTypesAreTakenAndEachIsMarkedForTheCentre)
{
    ShareMessageHandle handle;
    EXPECT_EQ(handle.moduleType(), 1);
    // The content is a valid post each time, so a refusal can come from the btype alone, including
    // the empty and the non-numeric one. A refused message must keep both updateType and msgType
    // at 0.
    for (const QString &btype : {QStringLiteral("503"), QStringLiteral("504"), QStringLiteral("508"),
                                 QStringLiteral("521"), QString(), QStringLiteral("x")}) {
        const auto m = circleMessage(btype, json(postJson("1")));
        EXPECT_FALSE(handle.handle(m)) << btype.toStdString();
        EXPECT_EQ(m->updateType, 0);
        EXPECT_EQ(m->msgType, 0);
    }
    // btype, expected category (0: untouched), listed in the centre.
    const QString reply = json(QJsonObject{{"replyId", "7"}, {"msgId", "1"}, {"mid", "10002"}});
    // One row per accepted btype. The order matters: 506 deletes post 1, so it stands after the
    // replies and praises that refer to that post.
    struct Case {
        const char *btype;
        QString content;
        int category;
        bool listed;
    } cases[] = {
        {"502", json(postJson("1")), 1, true}, {"505", reply, 2, true},  {"522", reply, 2, true},
        {"523", reply, 2, true},               {"507", reply, 0, false}, {"506", json(postJson("1")), 0, false},
    };
    // With post 1 already stored, the reply and praise rows find it locally and need no answer
    // from the gateway.
    storePost(postJson("1"), true);
    for (const Case &c : cases) {
        const auto m = circleMessage(QString::fromLatin1(c.btype), c.content);
        EXPECT_TRUE(handle.handle(m)) << c.btype;
        EXPECT_EQ(m->updateType, 2) << c.btype;
        EXPECT_EQ(m->msgType, c.category) << c.btype;
        EXPECT_EQ(m->couldInterMsgCenter, c.listed) << c.btype;
    }
}

TEST_F(WeiboTest, ANewPostIsStoredTwiceAndListedOnlyWhenAlerting)
{
    ShareMessageHandle handle;
    for (const int warn : {0, 1}) {
        // The id carries the warn value: 70 for the silent post and 71 for the alerting one, so
        // the two rounds do not overwrite each other.
        const QString id = QStringLiteral("7%1").arg(warn);
        // Twice: the second of each copy replaces the first.
        for (int i = 0; i < 2; ++i) {
            const auto m = circleMessage(QStringLiteral("502"), json(postJson(id, "10002", "52003")), warn);
            ASSERT_TRUE(handle.handle(m));
            EXPECT_EQ(m->couldInterMsgCenter, warn == 1);
            EXPECT_EQ(m->belongId, QStringLiteral("52003"));
            EXPECT_TRUE(m->msgContentFromObject);
        }
        const auto stored = copies(id);
        ASSERT_EQ(stored.size(), 2);
        EXPECT_FALSE(stored.at(0)->temp);
        EXPECT_TRUE(stored.at(1)->temp);
        // The temp part of the key lets both copies of one post coexist: for post 70 the key ends
        // in "+70+temp=1". Without it the second copy would replace the first.
        EXPECT_EQ(stored.at(1)->primaryKeyValue(), kMid + QLatin1Char('+') + id + QStringLiteral("+temp=1"));
        EXPECT_EQ(stored.at(1)->coId(), kCoId);
    }
    // Content that is no post: taken, nothing stored.
    const auto broken = circleMessage(QStringLiteral("502"), QStringLiteral("[1]"));
    EXPECT_TRUE(handle.handle(broken));
    // Two posts with two copies each make 4 rows; the repeated sends and the broken content add
    // none.
    EXPECT_EQ(db()->rowCount<WeiboData>(), 4);
}

TEST_F(WeiboTest, AReplyFindsItsPostsCategoryOrFetchesThePostOnce)
{
    ShareMessageHandle handle;
    storePost(postJson("80", "10002", "52002"), true);
    const auto known = circleMessage(QStringLiteral("505"),
                                     json(QJsonObject{{"replyId", "801"}, {"msgId", "80"}, {"mid", "10003"}}));
    ASSERT_TRUE(handle.handle(known));
    EXPECT_EQ(known->belongId, QStringLiteral("52002"));
    ASSERT_EQ(storedReplies("80").size(), 1);
    EXPECT_EQ(storedReplies("80").first()->coId(), kCoId);

    // The post is the gateway's: one 504, then the message copy and the
    // stored message carry its category.
    const QString category = circle->post(kPost).value("clId").toString();
    const auto unknown = circleMessage(
        QStringLiteral("505"), json(QJsonObject{{"replyId", "802"}, {"msgId", kPost}, {"mid", "10003"}}));
    unknown->send_no = QStringLiteral("5050");
    ASSERT_TRUE(handle.handle(unknown));
    // The handler returns before the 504 answer is there, so the category is still empty at this
    // point.
    EXPECT_TRUE(unknown->belongId.isEmpty());
    ASSERT_TRUE(unknown->inserToStorage());  // as the engine stores it after the handler
    ASSERT_TRUE(waitUntil([&] { return copies(kPost).size() == 1; }));
    ASSERT_TRUE(waitUntil([&] {
        // Reads the row from the database again, because the category has to reach the stored
        // message and not just the object held here.
        const auto m = db()->searchSingle<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("send_no=?"), {"5050"}));
        return m && m->belongId == category;
    }));
    EXPECT_TRUE(copies(kPost).first()->temp);
    EXPECT_EQ(gateway.requests(504).size(), 1);
    EXPECT_EQ(gateway.requests(504).first().value("msId"), kPost);

    // Malformed content asks for nothing.
    ASSERT_TRUE(handle.handle(circleMessage(QStringLiteral("505"), QStringLiteral("not json"))));
    // The condition can't become true, so this simply lets 300 ms pass; a request sent by mistake
    // gets time to show up before the count is checked.
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(gateway.requests(504).size(), 1);
}

TEST_F(WeiboTest, PraiseReachesBothCopiesAndAMissingMessageCopyIsFetched)
{
    ShareMessageHandle handle;
    storePost(postJson("81"), false);
    storePost(postJson("81"), true);
    const QString praise = json(QJsonObject{{"msgId", "81"}, {"mid", "10003"}});
    for (int i = 0; i < 2; ++i)  // a second praise by the same member changes nothing
        ASSERT_TRUE(handle.handle(circleMessage(QStringLiteral("522"), praise)));
    // Both copies must hold the praise, since the feed copy and the message copy are separate rows
    // with their own praiseList.
    for (const auto &copy : copies("81")) {
        const QVariantList praisers = RecordJson::list(copy->praiseList);
        ASSERT_EQ(praisers.size(), 1);
        EXPECT_EQ(praisers.first().toMap().value(QStringLiteral("mid")).toString(), QStringLiteral("10003"));
    }
    ASSERT_TRUE(handle.handle(circleMessage(QStringLiteral("523"), praise)));
    for (const auto &copy : copies("81"))
        EXPECT_TRUE(RecordJson::list(copy->praiseList).isEmpty());
    EXPECT_TRUE(gateway.requests(504).isEmpty());

    // Stored in neither copy: only the message copy is fetched, as the server has it.
    ASSERT_TRUE(handle.handle(circleMessage(QStringLiteral("522"), json(QJsonObject{{"msgId", kPost}, {"mid", "10003"}}))));
    ASSERT_TRUE(waitUntil([&] { return copies(kPost).size() == 1; }));
    EXPECT_TRUE(copies(kPost).first()->temp);
    EXPECT_EQ(gateway.requests(504).size(), 1);
}

TEST_F(WeiboTest, DeletionsTouchOnlyTheMembersCopiesAndThePostsReplies)
{
    ShareMessageHandle handle;
    storePost(postJson("82"), false);
    storePost(postJson("82"), true);
    // Same post id, different member: the deletion below has to select by member as well as by
    // post, or this row would vanish too.
    storePost(postJson("82"), false, QStringLiteral("10002"));  // another account on this device
    storePost(postJson("83"), false);
    for (const char *id : {"821", "822"}) {
        auto reply = std::make_shared<WeiboReplyData>();
        reply->replyId = QString::fromLatin1(id);
        reply->msgId = QStringLiteral("82");
        ASSERT_TRUE(reply->inserToStorage());
    }
    ASSERT_TRUE(handle.handle(circleMessage(QStringLiteral("507"), json(QJsonObject{{"replyId", "821"}, {"msgId", "82"}}))));
    EXPECT_EQ(storedReplies("82").size(), 1);
    // Deleting the post must also remove reply 822, which is still stored after the single
    // deletion of 821.
    ASSERT_TRUE(handle.handle(circleMessage(QStringLiteral("506"), json(QJsonObject{{"msgId", "82"}}))));
    EXPECT_TRUE(copies("82").isEmpty());
    EXPECT_EQ(copies("82", QStringLiteral("10002")).size(), 1);
    EXPECT_EQ(copies("83").size(), 1);
    EXPECT_TRUE(storedReplies("82").isEmpty());
}

TEST_F(WeiboTest, APulledGroupIsStoredInOneTransactionAndSeesItsOwnPosts)
{
    // A new post, a reply and a praise of it in one pull: the reply finds the
    // message copy the post made earlier in the same group.
    QJsonArray list;
    // Builds one row of a pull. The content is JSON text inside the JSON row, as the handler
    // parses it separately from the row around it.
    const auto row = [&](const char *btype, const QJsonObject &content, int sendNo) {
        list.append(QJsonObject{{"send_no", QString::number(sendNo)}, {"btype", btype}, {"content", json(content)},
                                {"warn_type", 1}, {"coId", kCoId}, {"mid", kMid}, {"gmtCreate", "1700000000000"}});
    };
    row("502", postJson("84", "10002", "52004"), 9601);
    row("505", QJsonObject{{"replyId", "841"}, {"msgId", "84"}, {"mid", "10003"}}, 9602);
    row("522", QJsonObject{{"msgId", "84"}, {"mid", "10003"}}, 9603);
    const QString acknowledged = engine()->handleMessages(
        *PelmoMsgReceiveModule::messagesFromList(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))));
    // The engine returns the acknowledged messages as one comma-separated text, so three parts
    // mean that none of the group was left out.
    EXPECT_EQ(acknowledged.split(QLatin1Char(',')).size(), 3);
    const auto stored = copies("84");
    ASSERT_EQ(stored.size(), 2);
    for (const auto &copy : stored)
        EXPECT_EQ(RecordJson::list(copy->praiseList).size(), 1);
    EXPECT_EQ(storedReplies("84").size(), 1);
    const auto reply = db()->searchSingle<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("send_no=?"), {"9602"}));
    ASSERT_TRUE(reply);
    // 52004 was given to the post alone, so the reply can have it from nowhere but the copy
    // written earlier in this group. No 504 may be needed for it.
    EXPECT_EQ(reply->belongId, QStringLiteral("52004"));
    EXPECT_EQ(reply->msgType, 2);
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(gateway.requests(504).isEmpty());
}
