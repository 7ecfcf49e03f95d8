#include "ChatFixture.h"

#include "foundation/NotificationCenter.h"

namespace {

// Posts of one notification name, with whether each came on the main thread.
struct Posts {
    explicit Posts(const QString &name)
        : token(NotificationCenter::defaultCenter().addObserver(name, [this](const Notification &n) {
              objects.append(n.object);
              onMain.append(isMainThread());
          }))
    {
    }
    ~Posts() { NotificationCenter::defaultCenter().removeObserver(token); }
    NotificationCenter::Token token;
    QVariantList objects;
    QList<bool> onMain;
};

}  // namespace

TEST_F(ChatTest, HandlerTakesOnlyChatTypesAndGroupsEndingInAChatMessage)
{
    ChatMessageHandle handle;
    EXPECT_EQ(handle.moduleType(), 8);
    EXPECT_FALSE(handle.handle(received("602", "1", "{}")));
    EXPECT_FALSE(handle.handle(received("3001", "1", "{}")));
    EXPECT_FALSE(handle.groupHandle({received("601", "1", "{}"), received("603", "2", "1|3")}));
    EXPECT_FALSE(handle.groupHandle({}));
}

TEST_F(ChatTest, SingleAndListedChatMessagesAreStoredWithTheirSenderSide)
{
    ChatMessageHandle handle;
    Posts posts(ChatMessageHandle::kMessageNotification);
    // One at a time: timed at handling, refresh bit set.
    const auto a = received("601", "500", chatJson(kFriend, kMid, "from friend"));
    const auto own = received("601", "501", chatJson(kMid, kFriend, "mine elsewhere"));
    const auto broken = received("601", "502", "not json");
    for (const auto &m : {a, own, broken})
        EXPECT_TRUE(handle.handle(m));
    EXPECT_EQ(a->updateType, 64);
    EXPECT_EQ(a->msgType, 13);
    EXPECT_EQ(a->belongId, kFriend);
    EXPECT_EQ(own->belongId, kFriend);
    EXPECT_EQ(posts.objects.size(), 2);  // nothing for the broken one

    auto stored = talks(kMid);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0]->friendId, kFriend);
    EXPECT_FALSE(stored[0]->fromSelf);
    EXPECT_EQ(stored[0]->sendNo, QStringLiteral("500"));
    EXPECT_EQ(stored[0]->isDownload, QStringLiteral("1"));
    EXPECT_NE(stored[0]->time, QStringLiteral("1700000000000"));
    EXPECT_EQ(stored[1]->friendId, kFriend);  // own message: partner is me_id
    EXPECT_TRUE(stored[1]->fromSelf);
    EXPECT_TRUE(stored[1]->readed);
    const auto row = db()->searchSingle<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and friendId=? and dataType=1"), {kMid, kFriend}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->lastMessage, QStringLiteral("mine elsewhere"));

    // A list: one post with every record, each timed by its creation time.
    Messages list{received("601", "600", chatJson("10003", kMid, "1")), received("601", "601", chatJson("10003", kMid, "2")),
                  received("601", "602", chatJson("10003", kMid, "3"))};
    EXPECT_TRUE(handle.groupHandle(list));
    ASSERT_EQ(posts.objects.size(), 3);
    EXPECT_EQ(posts.objects.last().toList().size(), 3);
    for (const auto &m : list)
        EXPECT_EQ(m->updateType, 0);
    stored = talks(kMid);
    ASSERT_EQ(stored.size(), 5);
    EXPECT_EQ(stored.last()->time, QStringLiteral("1700000000000"));

    // Offered again (the batch did not commit): stored once.
    EXPECT_TRUE(handle.handle(received("601", "500", chatJson(kFriend, kMid, "from friend"))));
    EXPECT_EQ(talks(kMid).size(), 5);
}

TEST_F(ChatTest, ReceiptsMarkOnlyOwnMessagesToTheirSender)
{
    ChatMessageHandle handle;
    // Own message 123 to the friend, own 124 to someone else, received 125.
    const auto own = received("601", "123", chatJson(kMid, kFriend, "a"));
    const auto other = received("601", "124", chatJson(kMid, "10003", "b"));
    const auto theirs = received("601", "125", chatJson(kFriend, kMid, "c"));
    for (const auto &m : {own, other, theirs})
        handle.handle(m);
    Posts posts(ChatMessageHandle::kReceiptsNotification);
    const auto reach = [&](const QString &sendNo) {
        return db()->searchSingle<TalkData>(QVRDBWhere(QStringLiteral("sendNo=?"), {sendNo}))->reachStatu;
    };
    struct Case {
        QString content;
        QString from;
        bool posted;
    } cases[] = {
        {"123|2", kFriend, true},   // not read yet: posted, nothing changed
        {"123", kFriend, false},    // no separator
        {"123|3|3", kFriend, false},
        {"124|3", kFriend, true},  // forged: 124 went to another member (posted, unchanged)
        {"125|3", kFriend, true},   // the friend's own message
        {"123|3", QString(), false}, // no sender known
    };
    for (const Case &c : cases) {
        const auto before = posts.objects.size();
        handle.handle(received("603", "9", c.content, c.from));
        EXPECT_EQ(posts.objects.size() - before, c.posted ? 1 : 0) << qPrintable(c.content);
    }
    EXPECT_EQ(reach("123"), 0);
    EXPECT_EQ(reach("124"), 0);
    EXPECT_EQ(reach("125"), 0);
    handle.handle(received("603", "9", "123|3", kFriend));
    EXPECT_EQ(reach("123"), 2);
    EXPECT_EQ(posts.objects.last().toString(), QStringLiteral("123|3"));
}

TEST_F(ChatTest, WithdrawalsApplyOnlyToTheWithdrawersMessages)
{
    ChatMessageHandle handle;
    handle.handle(received("601", "700", chatJson(kFriend, kMid, "theirs", "0", QString(), "")));
    // A received message with a second send number.
    TalkData second;
    second.friend_id = kFriend;
    second.me_id = kMid;
    second.content = QStringLiteral("second");
    second.type = QStringLiteral("0");
    second.is_time_show = QStringLiteral("7011");
    handle.handle(received("601", "701", second.toJSONText()));
    handle.handle(received("601", "702", chatJson(kMid, kFriend, "mine")));
    Posts posts(ChatMessageHandle::kWithdrawNotification);
    const auto withdraw = [&](const QString &sendNo, const QString &by) {
        handle.handle(received("612", "9", chatJson(kFriend, by, QString(), "0", sendNo)));
    };
    const auto byNo = [&](const QString &sendNo) {
        return db()->searchSingle<TalkData>(QVRDBWhere(QStringLiteral("sendNo=?"), {sendNo}));
    };
    withdraw("999", kFriend);  // stored nowhere
    withdraw("700", "10003");  // forged: 10003 did not send it
    withdraw("702", kFriend);  // forged: the partner withdrawing the user's message
    EXPECT_TRUE(posts.objects.isEmpty());
    EXPECT_EQ(byNo("700")->contentType, 0);
    EXPECT_EQ(byNo("702")->content, QStringLiteral("mine"));

    withdraw("7011", kFriend);  // by the second number
    withdraw("702", kMid);      // the user's own, from another device
    ASSERT_EQ(posts.objects.size(), 2);
    const auto line = byNo("701");
    EXPECT_EQ(line->contentType, 10);
    EXPECT_EQ(line->content, ChatMessageHandle::kWithdrawnText);
    EXPECT_FALSE(line->fromSelf);
    EXPECT_EQ(line->friendId, kFriend);
    const auto mine = byNo("702");
    EXPECT_EQ(mine->contentType, 10);
    EXPECT_TRUE(mine->fromSelf);
    EXPECT_EQ(mine->friendId, kFriend);
    EXPECT_EQ(mine->me_id, kMid);
}

// A pulled group of chat messages is one write: the messages, their
// partners' rows, the received rows and the rows' unread counts; a partner
// with no row yet gets one afterwards.
TEST_F(ChatTest, APulledChatGroupIsStoredInOneWrite)
{
    const QString other = QStringLiteral("10003");
    int next = 700;
    const auto message = [&](const QString &from, const QString &text) {
        auto m = received("601", QString::number(++next), chatJson(from, kMid, text));
        m->warn_type = 1;
        return m;
    };
    const auto row = [](const QString &partner) {
        return db()->searchSingle<PelmoMsgGroupData>(
            QVRDBWhere(QStringLiteral("userMid=? and friendId=? and dataType=1"), {kMid, partner}));
    };
    Posts posts(ChatMessageHandle::kMessageNotification);
    EXPECT_EQ(engine()->handleMessages({message(kFriend, "a"), message(other, "b")}), QStringLiteral("701,702"));
    ASSERT_TRUE(row(kFriend));
    ASSERT_TRUE(row(other));

    const auto queue = db()->bindingQueue();
    ASSERT_TRUE(queue);
    const quint64 before = queue->writeGeneration();
    EXPECT_EQ(engine()->handleMessages({message(kFriend, "c"), message(other, "d"), message(kFriend, "e")}),
              QStringLiteral("703,704,705"));
    EXPECT_EQ(queue->writeGeneration() - before, 1u);
    EXPECT_EQ(talks(kMid).size(), 5);
    EXPECT_EQ(row(kFriend)->lastMessage, QStringLiteral("e"));
    EXPECT_EQ(row(other)->lastMessage, QStringLiteral("d"));
    EXPECT_EQ(row(kFriend)->unReadCount, 3);
    EXPECT_EQ(row(other)->unReadCount, 2);
    ASSERT_FALSE(posts.objects.isEmpty());
    EXPECT_EQ(posts.objects.last().toList().size(), 3);

    // Offered to the handler again (as after a batch that did not commit):
    // the stored send numbers are not stored twice, the new one is.
    ChatMessageHandle handle;
    next = 703;
    EXPECT_TRUE(handle.groupHandle({message(kFriend, "c"), message(other, "d"), message(other, "f")}));
    EXPECT_EQ(talks(kMid).size(), 6);
    EXPECT_EQ(posts.objects.last().toList().size(), 1);
}

// The stored count of each chat row follows every batch and every read
// marking, so a row read back from the store shows what its messages say.
TEST_F(ChatTest, StoredUnreadCountsFollowEachPulledBatchAndEachReading)
{
    const QStringList partners{kFriend, QStringLiteral("10003"), QStringLiteral("10004")};
    int next = 0;
    const auto send = [&](const QString &from, int count) {
        for (int i = 0; i < count; ++i)
            inbox->queue(kMid, {{"btype", 601},
                                {"warn_type", 1},
                                {"content", chatJson(from, kMid, QStringLiteral("text %1").arg(++next))}});
    };
    const auto unread = [](const QString &from) {
        return db()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(
            QStringLiteral("userMid=? and readed=0 and warn_type=1 and msgType=13 and belongId=?"), {kMid, from}));
    };
    const auto storedCount = [](const QString &from) {
        const auto row = db()->searchSingle<PelmoMsgGroupData>(
            QVRDBWhere(QStringLiteral("userMid=? and dataType=1 and friendId=?"), {kMid, from}));
        return row ? row->unReadCount : -1;
    };
    const auto expectInStep = [&](const char *when, const QList<int> &counts) {
        for (qsizetype i = 0; i < partners.size(); ++i) {
            EXPECT_EQ(unread(partners.at(i)), counts.at(i)) << when << " " << qPrintable(partners.at(i));
            EXPECT_EQ(storedCount(partners.at(i)), counts.at(i)) << when << " " << qPrintable(partners.at(i));
        }
    };

    send(partners.at(0), 3);
    send(partners.at(1), 2);
    send(partners.at(2), 4);
    pull(kMid);
    expectInStep("after the first batch", {3, 2, 4});

    // The second chat is read (as its open screen marks it) while more come.
    engine()->readMessagesForWhere(
        QVRDBWhere(QStringLiteral("userMid=? and readed=0 and warn_type=1 and msgType=13 and belongId=?"),
                   {kMid, partners.at(1)}));
    send(partners.at(0), 2);
    send(partners.at(1), 1);
    pull(kMid);
    expectInStep("after the second batch", {5, 1, 4});

    // Marked read from its row in the list.
    auto third = db()->searchSingle<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and dataType=1 and friendId=?"), {kMid, partners.at(2)}));
    ASSERT_TRUE(third);
    third->markReadedAlready();
    // Marked once the reports are stored.
    ASSERT_TRUE(waitUntil([&] { return unread(partners.at(2)) == 0; }, 10000));
    expectInStep("after the row was marked read", {5, 1, 0});
    third->calculateNotReadCount();
    expectInStep("after the row was marked unread", {5, 1, 1});
}
