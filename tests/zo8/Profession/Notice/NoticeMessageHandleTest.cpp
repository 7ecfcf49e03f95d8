#include "NoticeFixture.h"

TEST_F(NoticeTest, OnlyPublishedNoticesAreTaken)
{
    NoticeMessageHandle handle;
    EXPECT_EQ(handle.moduleType(), 9);
    for (const QString &btype : {QStringLiteral("405"), QString(), QStringLiteral("4040"), QStringLiteral("x")}) {
        const auto m = noticeMessage(noticeJson("1", "不是"), btype);
        EXPECT_FALSE(handle.handle(m)) << btype.toStdString();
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
    module->noticeHavePublishWithId(id.toLongLong(), QStringLiteral("20001"));
    ASSERT_TRUE(waitUntil([&] { return rows(true).size() == 1; }));
    EXPECT_TRUE(rows(false).isEmpty());
    EXPECT_EQ(rows(true).first()->id, id.toLongLong());
    EXPECT_EQ(noticeEntry()->lastMessage, noticeGateway->notice(id).value("title").toString());
    module->noticeHaveDelete(rows(true).first());
    EXPECT_TRUE(rows(true).isEmpty());
}
