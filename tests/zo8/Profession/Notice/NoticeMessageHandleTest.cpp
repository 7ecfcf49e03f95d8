/*
 * Follows notices from the message to the store: through the handler directly, through the module
 * after a publication, and through the receive engine as a pulled group. A notice that comes in as
 * a message leaves a list copy and a message copy, one that the user has published leaves a
 * message copy only. Both ways update the single notice entry of the conversation list, whose last
 * message is the notice's title.
 */
#include "NoticeFixture.h"

TEST_F(NoticeTest, OnlyPublishedNoticesAreTaken)
{
    NoticeMessageHandle handle;
    EXPECT_EQ(handle.moduleType(), 9);
    // Near misses: a neighbouring number, nothing, a longer text that begins with 404 and a text
    // that is no number. The type has to match as a whole.
    for (const QString &btype : {QStringLiteral("405"), QString(), QStringLiteral("4040"), QStringLiteral("x")}) {
        const auto m = noticeMessage(noticeJson("1", "不是"), btype);
        EXPECT_FALSE(handle.handle(m)) << btype.toStdString();
        // An updateType left at 0 shows that a refused message stays untouched; a taken one gets
        // 1.
        EXPECT_EQ(m->updateType, 0);
    }
    EXPECT_TRUE(rows(false).isEmpty());
}

TEST_F(NoticeTest, AnIncomingNoticeIsListedCopiedAndShownInTheConversation)
{
    NoticeMessageHandle handle;
    const auto first = noticeMessage(noticeJson("9000000000001", "第一条", "1700000001000"));
    ASSERT_TRUE(handle.handle(first));
    EXPECT_EQ(first->updateType, 1);
    EXPECT_EQ(first->msgType, 12);
    // The message is filed under the notice's clId.
    EXPECT_EQ(first->belongId, QStringLiteral("91001"));
    ASSERT_TRUE(noticeEntry());
    EXPECT_EQ(noticeEntry()->title, QStringLiteral("公告"));
    EXPECT_EQ(noticeEntry()->lastMessage, QStringLiteral("第一条"));
    const QString entryKey = noticeEntry()->primaryKeyValue();
    // The next only updates the conversation; the same notice twice leaves
    // one list copy and one message copy.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(handle.handle(noticeMessage(noticeJson("9000000000002", "第二条", "1700000002000"))));
    EXPECT_EQ(db()->rowCount<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("dataType=?"), {6})), 1);
    EXPECT_EQ(noticeEntry()->primaryKeyValue(), entryKey);
    EXPECT_EQ(noticeEntry()->lastMessage, QStringLiteral("第二条"));
    EXPECT_EQ(noticeEntry()->currentTime, QStringLiteral("1700000002000"));
    EXPECT_EQ(rows(false).size(), 2);
    EXPECT_EQ(rows(true).size(), 2);

    // Content that is no notice: taken, nothing stored, the conversation as it was.
    const auto broken = received(QStringLiteral("404"), "9990", QStringLiteral("[\"x\"]"));
    ASSERT_TRUE(handle.handle(broken));
    EXPECT_EQ(broken->msgType, 12);
    EXPECT_TRUE(broken->belongId.isEmpty());
    EXPECT_EQ(noticeEntry()->lastMessage, QStringLiteral("第二条"));
    EXPECT_EQ(rows(false).size(), 2);
}

TEST_F(NoticeTest, APublishedNoticeAddsAMessageCopyOnly)
{
    const QString id = noticeGateway->noticeIds().last();
    // The module is given just an id and gets the notice from the gateway, so the id must be one
    // the gateway has and the copy arrives later.
    module->noticeHavePublishWithId(id.toLongLong(), QStringLiteral("20001"));
    ASSERT_TRUE(waitUntil([&] { return rows(true).size() == 1; }));
    EXPECT_TRUE(rows(false).isEmpty());
    EXPECT_EQ(rows(true).first()->id, id.toLongLong());
    EXPECT_EQ(noticeEntry()->lastMessage, noticeGateway->notice(id).value("title").toString());
    module->noticeHaveDelete(rows(true).first());
    EXPECT_TRUE(rows(true).isEmpty());
}

TEST_F(NoticeTest, APulledGroupOfNoticesIsStoredInOneTransaction)
{
    QJsonArray list;
    // Ids and times rise together, which makes the fifth notice the newest and its title the one
    // the conversation must end with.
    for (int i = 1; i <= 5; ++i)
        list.append(QJsonObject{{"send_no", QString::number(9100 + i)}, {"btype", "404"},
                                {"content", json(noticeJson(QString::number(9000000000100LL + i), QStringLiteral("成批%1").arg(i),
                                                            QString::number(1700000000000LL + i)))},
                                {"warn_type", 1}, {"msgType", 12}, {"coId", "20001"},
                                {"gmtCreate", QString::number(1700000000000LL + i)}});
    // Listens before the group is handled, otherwise the notification could be missed.
    NotificationLog entries(PelmoMsgGroupData::kAddNotification);
    const QString acknowledged = engine()->handleMessages(
        *PelmoMsgReceiveModule::messagesFromList(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))));
    // The engine returns the send numbers joined by commas. An empty answer would split into one
    // part, so 5 cannot come from nothing.
    EXPECT_EQ(acknowledged.split(QLatin1Char(',')).size(), 5);
    EXPECT_EQ(rows(false).size(), 5);
    EXPECT_EQ(rows(true).size(), 5);
    ASSERT_TRUE(waitUntil([&] { return entries.objects.size() == 1; }));  // made once, announced once stored
    EXPECT_EQ(db()->executeScalarWithSQL(QStringLiteral("select lastMessage from PelmoMsgGroupData where dataType=6"), {},
                                         QString()),
              QStringLiteral("成批5"));
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("msgType=12"))), 5);
}
