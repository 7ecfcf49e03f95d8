// Conversation rows: the unread filters per kind, marking read and unread,
// deleting with the messages, swipe titles, display and search, the
// built-in rows and the add notification.

#include "ConversationFixture.h"

#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "Profession/Chat/ChatModule.h"

#include <QSemaphore>
#include <QSet>

namespace {

using Row = PelmoMsgGroupData;

}  // namespace

// Stores one mixed set of messages and counts it through every kind of row, so a filter that is
// too wide picks up a neighbour's message and fails. For the friend's chat six category-13
// messages are stored, and just the first two are unread, alerting, from the friend and owned by
// the login member.
TEST_F(ConversationTest, EachKindCountsItsOwnUnreadMessages)
{
    // Two unread chat alerts from the friend, one read, one from someone
    // else, one silent; another member's message never counts.
    store(13, 0, 1, kFriend);
    store(13, 0, 1, kFriend);
    store(13, 1, 1, kFriend);
    store(13, 0, 1, QStringLiteral("10003"));
    store(13, 0, 0, kFriend);
    store(13, 0, 1, kFriend, QString(), false, QStringLiteral("10009"));
    store(3);
    store(4);
    store(4, 1);
    store(6, 0, 1, QStringLiteral("d1"));
    store(6, 0, 1, QStringLiteral("d2"));
    store(7);
    store(8);
    store(9);
    store(10);
    store(12);
    // Three messages are stored with the message centre flag and one of them is already read, so
    // the centre is expected to count 2.
    store(14, 0, 1, QString(), QStringLiteral("3001"), true);
    store(20, 0, 1, QString(), QStringLiteral("1301"), true);
    store(20, 1, 1, QString(), QStringLiteral("1301"), true);
    store(23);
    store(25);
    store(28);
    store(29, 0, 1, QString(), QStringLiteral("2130"));
    store(31, 0, 1, QString(), QStringLiteral("9999"));
    // The same category twice, once silent and once alerting: the wallet row must count the first
    // and leave out the second, the reverse of the chat rule above.
    store(33, 0, 0);
    store(33, 0, 1);

    const struct {
        quint64 kind;
        QString id;
        int expected;
    } cases[] = {
        {Row::kTypeChat, kFriend, 2},
        {Row::kTypeTask, {}, 2},
        {Row::kTypeDiscuss, QStringLiteral("d1"), 1},
        {Row::kTypeProject, {}, 2},
        {Row::kTypeCostProject, {}, 2},
        {Row::kTypeNotice, {}, 1},
        {Row::kTypeMessageCentre, {}, 2},
        {Row::kTypeInvite, {}, 0},
        {Row::kTypeCRM, {}, 1},
        {Row::kTypeApproval, {}, 2},
        // Counted by message type: the category-31 message of another type is not.
        {Row::kTypeAttendance, {}, 1},
        // Silent wallet messages only.
        {Row::kTypeWallet, {}, 1},
    };
    for (const auto &c : cases) {
        auto r = row(c.kind, c.id);
        // A start value that no case expects, so a count that was never written cannot pass. This
        // matters most for the invitation row, whose expected result is 0.
        r->unReadCount = 42;
        r->calculateUnReadCount();
        EXPECT_EQ(r->unReadCount, c.expected) << "kind " << c.kind;
    }
    // Unused kinds keep what they had.
    for (quint64 kind : {9, 10}) {
        auto r = row(kind);
        r->unReadCount = 5;
        r->calculateUnReadCount();
        EXPECT_EQ(r->unReadCount, 5);
        EXPECT_TRUE(r->displayImage().image.isEmpty());
        // Without an unread filter there is nothing to count by, which is why the 5 above survives
        // the recount.
        EXPECT_FALSE(r->_unreadWhereForDataType());
    }
}

// The filter for messages already read is what sets conversations apart: chat and discussion rows
// have one and the listed summary kinds do not. The swipe titles test further down shows the same
// split, where a task row without unread messages offers no way to mark it unread.
TEST_F(ConversationTest, ReadFilterExistsOnlyForConversations)
{
    EXPECT_TRUE(row(Row::kTypeChat, kFriend)->_unreadNotWhereForDataType());
    EXPECT_TRUE(row(Row::kTypeDiscuss, QStringLiteral("d1"))->_unreadNotWhereForDataType());
    for (quint64 kind : {2, 4, 5, 6, 7, 8, 11, 12, 13, 14})
        EXPECT_FALSE(row(kind)->_unreadNotWhereForDataType()) << kind;
    // Attendance lists by category but counts by type.
    EXPECT_TRUE(row(Row::kTypeAttendance)->whereForDataType()->text().contains(QStringLiteral("msgType")));
    // Looks just for the column name in the condition, so a change of the listed values would not
    // fail here; the counting test covers those.
    EXPECT_TRUE(row(Row::kTypeAttendance)->_unreadWhereForDataType()->text().contains(QStringLiteral("btype")));
}

TEST_F(ConversationTest, MarkingAChatReadReportsItAndMarkingUnreadRevivesTheLastRead)
{
    // A chat message of the partner carries its chat record.
    const auto first = store(13, 0, 1, kFriend, QStringLiteral("601"));
    // store has already written "{}" as the content, so the chat record has to be set and saved
    // again. The second message keeps "{}" and therefore carries no record to report.
    first->content = chatJson(kMid, kFriend, QStringLiteral("hi"));
    first->updateToStorage();
    store(13, 0, 1, kFriend, QStringLiteral("601"));
    auto chat = row(Row::kTypeChat, kFriend);
    chat->calculateUnReadCount();
    ASSERT_EQ(chat->unReadCount, 2);

    chat->markReadedAlready();
    // The row's own number drops at once, while the stored messages are marked later; that is why
    // the table is checked with a wait and the number is not.
    EXPECT_EQ(chat->unReadCount, 0);
    // Marked once the reports are stored.
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("readed=0 and belongId=?"), {kFriend}) == 0; }, 10000));
    // The message that carries a chat record is reported to the partner.
    EXPECT_TRUE(waitUntil([&] { return !gateway.requests(603).isEmpty(); }, 10000));

    // Has to come after the wait above, because it needs a message that is stored as read. The
    // recount that follows reads the table, so its 1 shows that a stored message really changed
    // and not just the number in the row.
    chat->calculateNotReadCount();
    EXPECT_EQ(chat->unReadCount, 1);
    chat->calculateUnReadCount();
    EXPECT_EQ(chat->unReadCount, 1) << "exactly one read message became unread";

    // With no read message the row shows 1 until the next recount.
    auto other = row(Row::kTypeChat, QStringLiteral("10003"));
    // Nothing is stored for this partner, so the 1 lives in the row object alone and the recount
    // from the table brings it back to 0.
    other->calculateNotReadCount();
    EXPECT_EQ(other->unReadCount, 1);
    other->calculateUnReadCount();
    EXPECT_EQ(other->unReadCount, 0);
}

TEST_F(ConversationTest, OpeningAChatWithABacklogMarksItReadWithoutAWritePerMessage)
{
    constexpr int backlog = 40;
    for (int i = 0; i < backlog; ++i)
        store(13, 0, 1, kFriend);
    store(13, 0, 1, QStringLiteral("10003"));
    auto chat = row(Row::kTypeChat, kFriend);
    const auto queue = db()->bindingQueue();
    ASSERT_TRUE(queue);
    // Taken after the messages were stored, so their inserts are not part of the difference
    // measured below.
    const quint64 before = queue->writeGeneration();

    chat->markReadedAlready();
    EXPECT_EQ(chat->unReadCount, 0);
    // Waits for the number of read messages to reach the full backlog, so the write count is not
    // taken halfway through the background work.
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("readed=1 and belongId=?"), {kFriend}) == backlog; }, 10000));
    EXPECT_EQ(stored(QStringLiteral("readed=0 and belongId=?"), {kFriend}), 0);
    // The message of the other partner must stay unread, which shows that the joint update is
    // still limited to one conversation.
    EXPECT_EQ(stored(QStringLiteral("readed=0 and belongId=?"), {QStringLiteral("10003")}), 1);
    // Each message still costs the writes of its chat record and of its read
    // reports (six), but its read mark is no longer a write of its own.
    EXPECT_LE(queue->writeGeneration() - before, quint64(backlog) * 6 + 2);
}

// Holds the report queue still, opens the chat, and checks that neither writes nor reports happen
// until the queue is let go. After that it compares the reports that arrive with the exact set the
// messages call for.
TEST_F(ConversationTest, OpeningAChatWithABacklogReportsEveryMessageOffTheMainThread)
{
    constexpr int backlog = 30;
    // Send numbers no earlier case reported: a report is sent once.
    sendNo = 9000;
    QSet<QString> expected;
    for (int i = 0; i < backlog; ++i) {
        const auto m = store(13, 0, 1, kFriend, QStringLiteral("601"));
        const QString second = QString::number(7000 + i);
        m->content = chatJson(kMid, kFriend, QStringLiteral("hi %1").arg(i), QStringLiteral("0"), QString(), second);
        ASSERT_TRUE(m->updateToStorage());
        // Two entries for each message, one per number. The first message has send number 9001 and
        // second number 7000, which gives "9001|3" and "7000|3", so 30 messages make 60 different
        // entries.
        expected << m->send_no + QStringLiteral("|3") << second + QStringLiteral("|3");
    }
    auto chat = row(Row::kTypeChat, kFriend);
    const auto queue = db()->bindingQueue();
    ASSERT_TRUE(queue);
    // The reports' queue held, so what the opening itself writes is seen alone.
    QSemaphore held;
    // Releases the semaphore on every way out of the test. Without it a failed ASSERT would return
    // early and leave the report queue blocked for the tests that follow.
    struct Release {
        QSemaphore &held;
        ~Release() { held.release(); }
    } release{held};
    ChatModule::readReportQueue()->async([&held] { held.acquire(); });
    const quint64 before = queue->writeGeneration();

    chat->markReadedAlready();
    EXPECT_EQ(queue->writeGeneration() - before, 0u) << "nothing written on the main thread";
    // All 30 messages are still unread in the table at this point: they may be marked only once
    // their reports are stored, and storing them waits on the held queue.
    EXPECT_EQ(stored(QStringLiteral("readed=0 and belongId=?"), {kFriend}), backlog)
        << "marked read before the reports were stored";
    // Reports to the partner only: an earlier case's may still be arriving.
    const auto sent = [&] {
        QStringList contents;
        for (const auto &r : gateway.requests(603))
            if (r.value(QStringLiteral("toMan")) == kFriend)
                contents.append(r.value(QStringLiteral("content")));
        return contents;
    };
    EXPECT_TRUE(sent().isEmpty()) << "the reports wait on their own queue";

    held.release();
    // Two reports per message, as each asks: its send number and its second one.
    ASSERT_TRUE(waitUntil([&] { return sent().size() >= 2 * backlog; }, 20000));
    // The condition is never true, so this is a plain pause of 300 ms that gives surplus reports
    // time to arrive before they are counted.
    waitUntil([] { return false; }, 300);
    const QStringList reports = sent();
    // The size and the set are both needed: a set hides duplicates, so a report sent twice would
    // show up only in the size of 60.
    EXPECT_EQ(reports.size(), 2 * backlog);
    EXPECT_EQ(QSet<QString>(reports.begin(), reports.end()), expected);
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("readed=0 and belongId=?"), {kFriend}) == 0; }, 10000));
}

TEST_F(ConversationTest, SummaryRowsMarkTheirCategoriesRead)
{
    store(3);
    store(4);
    store(12);
    auto tasks = row(Row::kTypeTask);
    tasks->calculateUnReadCount();
    ASSERT_EQ(tasks->unReadCount, 2);
    tasks->markReadedAlready();
    EXPECT_EQ(tasks->unReadCount, 0);
    // Checked without waiting, unlike the chat tests: for a summary row the messages must be
    // marked by the time the call returns.
    EXPECT_EQ(stored(QStringLiteral("readed=0 and msgType in (3,4)")), 0);
    EXPECT_EQ(stored(QStringLiteral("readed=0 and msgType=12")), 1) << "other categories untouched";

    // Invitations and unused kinds are never marked.
    auto invite = row(Row::kTypeInvite);
    // Even the call that shows 1 on a chat row without read messages leaves an invitation row at
    // 0.
    invite->calculateNotReadCount();
    EXPECT_EQ(invite->unReadCount, 0);
    auto unused = row(9);
    // A value other than 0 shows that the call left the number alone; starting from 0 would prove
    // nothing.
    unused->unReadCount = 3;
    unused->markReadedAlready();
    EXPECT_EQ(unused->unReadCount, 3);
}

TEST_F(ConversationTest, DeletingARowTakesItsUnreadMessagesOnly)
{
    store(13, 0, 1, kFriend);
    store(13, 1, 1, kFriend);
    store(6, 0, 1, QStringLiteral("d1"));
    store(6, 1, 1, QStringLiteral("d1"));
    store(3);
    store(9);

    const struct {
        quint64 kind;
        QString id;
        QString left;  // what must remain of the row's messages
        QVariantList values;
    } cases[] = {
        {Row::kTypeChat, kFriend, QStringLiteral("msgType=13 and belongId=?"), {kFriend}},
        {Row::kTypeDiscuss, QStringLiteral("d1"), QStringLiteral("msgType=6 and belongId=?"), {QStringLiteral("d1")}},
        {Row::kTypeTask, {}, QStringLiteral("msgType in (3,4)"), {}},
    };
    for (const auto &c : cases) {
        auto r = row(c.kind, c.id);
        // The row is stored first so that its deletion can be seen; otherwise the count of 0 below
        // would hold without any delete.
        ASSERT_TRUE(r->inserToStorage());
        r->deleteMessages();
        EXPECT_EQ(db()->rowCount<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("primaryKey=?"), {r->primaryKeyValue()})), 0);
        EXPECT_EQ(stored(c.left + QStringLiteral(" and readed=0"), c.values), 0) << "kind " << c.kind;
    }
    // Two read messages were stored, one in the chat and one in discussion d1, and both must
    // outlive the deletion of their rows.
    EXPECT_EQ(stored(QStringLiteral("readed=1")), 2) << "read messages stay";

    // Kinds without messages delete the row alone.
    auto unused = row(9);
    ASSERT_TRUE(unused->inserToStorage());
    unused->deleteMessages();
    // Row kinds and message categories are separate numberings. Deleting the row of kind 9 must
    // not touch the message of category 9, although the numbers are equal.
    EXPECT_EQ(stored(QStringLiteral("msgType=9")), 1);
    EXPECT_EQ(db()->rowCount<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("dataType=9"))), 0);
}

// Each title follows from one input: a sortIndex other than 0 turns pin into unpin, unread
// messages offer marking as read, and a fixed row loses the delete button. The message centre with
// sortIndex 1, 4 unread and fixed set gets unpin and mark as read; with no pin and nothing unread
// it keeps pin alone.
TEST_F(ConversationTest, SwipeTitlesFollowPinCountKindAndFixed)
{
    const struct {
        quint64 kind;
        qint64 sortIndex;
        int unread;
        bool fixed;
        QStringList titles;
    } cases[] = {
        {Row::kTypeChat, 0, 0, false, {"置顶", "标为未读", "删除"}},
        {Row::kTypeChat, 3, 2, false, {"取消置顶", "标记已读", "删除"}},
        {Row::kTypeDiscuss, 0, 0, false, {"置顶", "标为未读", "删除"}},
        {Row::kTypeTask, 0, 0, false, {"置顶", "删除"}},
        {Row::kTypeMessageCentre, 1, 4, true, {"取消置顶", "标记已读"}},
        {Row::kTypeMessageCentre, 0, 0, true, {"置顶"}},
    };
    for (const auto &c : cases) {
        auto r = row(c.kind);
        r->sortIndex = c.sortIndex;
        r->unReadCount = c.unread;
        r->fixed = c.fixed;
        EXPECT_EQ(r->rightButtons(), c.titles) << "kind " << c.kind;
    }
    EXPECT_EQ(row(Row::kTypeMessageCentre)->badgeType(), 1u);
    EXPECT_EQ(row(Row::kTypeChat)->badgeType(), 0u);
}

TEST_F(ConversationTest, DisplayAndSearchUseThePartnersName)
{
    auto chat = row(Row::kTypeChat, kFriend);
    chat->lastMessage = QStringLiteral("See you at NOON");
    EXPECT_EQ(chat->displayTitle(), QStringLiteral("Lina Li"));
    // In these two rows source 0 goes with the partner's avatar path and source 1 with the name of
    // a built-in icon, so the image string has to be read together with source.
    EXPECT_EQ(chat->displayImage().source, 0);
    EXPECT_EQ(chat->displayImage().image, QStringLiteral("zo/avatar/lina.png"));
    auto notices = row(Row::kTypeNotice);
    notices->title = QStringLiteral("Notices");
    EXPECT_EQ(notices->displayTitle(), QStringLiteral("Notices"));
    EXPECT_EQ(notices->displayImage().source, 1);
    EXPECT_EQ(notices->displayImage().image, QStringLiteral("icon_announcement_132"));

    const struct {
        QString text;
        bool chatMatches;
        bool noticeMatches;
    } cases[] = {
        {QStringLiteral("LINA"), true, false},   // partner's name, any case
        {QStringLiteral("noon"), true, false},   // preview
        {QStringLiteral("NOTICES"), false, true},  // title
        {QStringLiteral("absent"), false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(chat->isMatchForText(c.text), c.chatMatches) << qPrintable(c.text);
        EXPECT_EQ(notices->isMatchForText(c.text), c.noticeMatches) << qPrintable(c.text);
    }

    // A partner the store does not know: no title, no avatar key, found by
    // the preview only.
    auto stranger = row(Row::kTypeChat, QStringLiteral("10077"));
    stranger->lastMessage = QStringLiteral("report");
    EXPECT_TRUE(stranger->displayTitle().isEmpty());
    EXPECT_TRUE(stranger->displayImage().image.isEmpty());
    EXPECT_TRUE(stranger->isMatchForText(QStringLiteral("REPORT")));
    // The member id is not searched: a stranger's row cannot be found by typing the number it was
    // built with.
    EXPECT_FALSE(stranger->isMatchForText(QStringLiteral("10077")));
}

TEST_F(ConversationTest, BuiltInRowsOnceWithServerDependentPreviews)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    for (bool privateServer : {false, true}) {
        // The rows of the previous pass must go, because createModel does not add a built-in row
        // twice and the old previews would otherwise still be there.
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgGroupData>(), QVRDBWhere());
        defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), privateServer);
        Row::createModel();
        // Called a second time on purpose: the two rows expected below show that repeating it
        // creates no duplicates.
        Row::createModel();
        // The numeric sort puts kind 7 first; as text, a kind with two digits starting with 1
        // would come before it.
        const auto rows = db()->search<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("userMid=?"), {kMid}),
                                                          QStringLiteral("dataType+0"));
        ASSERT_EQ(rows.size(), 2);
        // The key holds the literal text "(null)" where a row has no id. Rows are found again by
        // this key, so a change of its form would stop stored rows from matching.
        EXPECT_EQ(rows[0]->primaryKeyValue(), kMid + QStringLiteral("+(null)+7"));
        EXPECT_TRUE(rows[0]->fixed);
        EXPECT_EQ(rows[0]->title, QStringLiteral("消息"));
        EXPECT_FALSE(rows[1]->fixed);
        EXPECT_EQ(rows[1]->title, QStringLiteral("邀请"));
        EXPECT_EQ(rows[0]->lastMessage, privateServer ? QStringLiteral("你的消息助手，重要信息不漏看")
                                                      : QStringLiteral("同事约你吃饭，约吗?"));
        EXPECT_EQ(rows[1]->lastMessage, privateServer ? QStringLiteral("邀请你的同事，提升工作效率")
                                                      : QStringLiteral("一个人太孤单，快去召唤基友三千！"));
    }

    // The message centre's preview: the default while empty (time kept),
    // then the newest message's alert and time.
    auto centre = row(Row::kTypeMessageCentre);
    centre->currentTime = QStringLiteral("123");
    centre->calculateUnReadCount();
    EXPECT_EQ(centre->lastMessage, QStringLiteral("你的消息助手，重要信息不漏看"));
    EXPECT_EQ(centre->currentTime, QStringLiteral("123"));
    store(14, 1, 1, QString(), QStringLiteral("3001"), true);
    // Stored after the read message and therefore one second newer, so both the preview and the
    // time must come from this one. The count is 1 because the other message is already read.
    const auto newest = store(20, 0, 1, QString(), QStringLiteral("1301"), true);
    centre->calculateUnReadCount();
    EXPECT_EQ(centre->lastMessage, newest->alert());
    EXPECT_EQ(centre->currentTime, newest->gmtCreate);
    EXPECT_EQ(centre->unReadCount, 1);
}

TEST_F(ConversationTest, AddNotificationOnlyAfterAStoredInsert)
{
    int posted = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(Row::kAddNotification,
                                                                       [&](const Notification &) { ++posted; });
    auto ok = row(Row::kTypeNotice);
    EXPECT_TRUE(ok->inserToStorage());
    EXPECT_EQ(posted, 1);
    EXPECT_TRUE(ok->shouldCalculateAgain);

    // The trigger makes SQLite abort each insert into this table, which gives a real storage
    // failure without changing the code under test.
    ASSERT_TRUE(db()->executeSQL(QStringLiteral("create trigger refuseRow before insert on PelmoMsgGroupData "
                                                "begin select raise(abort, 'refused'); end"),
                                 {}, QStringLiteral("PelmoMsgGroupData")));
    auto refused = row(Row::kTypeProject);
    EXPECT_FALSE(refused->inserToStorage());
    EXPECT_EQ(posted, 1) << "a failed insert announces nothing";
    // The trigger belongs to the database and not to this test, so leaving it would make later row
    // inserts fail.
    ASSERT_TRUE(db()->executeSQL(QStringLiteral("drop trigger refuseRow"), {}, QStringLiteral("PelmoMsgGroupData")));
    // The observer writes to the local counter by reference, so it must be removed before the
    // function returns.
    NotificationCenter::defaultCenter().removeObserver(token);
}

// Follows one row through three states: no module, a request waiting for its answer, and the
// answer delivered by calling the kept callback. A second row then takes the path where the
// discussion is already stored.
TEST_F(ConversationTest, DiscussionRowsAskTheDiscussionModule)
{
    store(6, 0, 1, QStringLiteral("d1"));
    auto r = row(Row::kTypeDiscuss, QStringLiteral("d1"));
    r->title = QStringLiteral("[会议]old");
    // Without a module nothing is asked and the title stays.
    r->calculateUnReadCount();
    EXPECT_EQ(r->unReadCount, 1);
    EXPECT_FALSE(r->entity());

    auto module = std::make_shared<FakeDiscussModule>();
    PelmoMainModule::mainModule()->setDiscussModule(module);
    module->reminds.insert(QStringLiteral("d1"), std::make_shared<FakeRemind>(true));
    r->calculateUnReadCount();
    ASSERT_EQ(module->requested, QStringList{QStringLiteral("d1")});
    EXPECT_TRUE(r->remindData() && r->remindData()->mute());
    EXPECT_EQ(r->unReadCount, 1) << "muting never changes the count";
    ASSERT_TRUE(module->pending);
    module->pending(std::make_shared<FakeDiscussion>(QStringLiteral("d1"), QStringLiteral("Weekly")));
    // The answer replaces the name but keeps the bracketed prefix, so "[会议]old" becomes
    // "[会议]Weekly".
    EXPECT_EQ(r->title, QStringLiteral("[会议]Weekly"));
    ASSERT_TRUE(r->entity());

    // A stored discussion is taken without asking.
    auto stored = std::make_shared<FakeDiscussion>(QStringLiteral("d2"), QStringLiteral("Plan"));
    module->stored.insert(QStringLiteral("d2"), stored);
    auto second = row(Row::kTypeDiscuss, QStringLiteral("d2"));
    second->calculateUnReadCount();
    EXPECT_EQ(second->entity(), stored);
    // Taking the stored discussion reads its picture list once, and the request list stays at the
    // single entry from d1.
    EXPECT_EQ(stored->urlReads, 1);
    EXPECT_EQ(module->requested.size(), 1);
}

TEST_F(ConversationTest, ChatRowsLoadTheirMuteRecord)
{
    auto remind = std::make_shared<ChatRemindData>();
    remind->friendId = kFriend;
    // A stored value of 2 is what mute() reports as muted below; the recount is the step that
    // loads the record into the row.
    remind->remind = 2;
    ASSERT_TRUE(remind->inserToStorage());
    auto chat = row(Row::kTypeChat, kFriend);
    chat->calculateUnReadCount();
    ASSERT_TRUE(chat->remindData());
    EXPECT_TRUE(chat->remindData()->mute());
}

// Compares the recount of many rows with the recount of each row alone, so the two ways of
// counting cannot drift apart. The list mixes rows with messages, rows without any, and a chat
// whose one message belongs to another member.
TEST_F(ConversationTest, RecountingManyRowsGivesWhatEachRowCounts)
{
    store(13, 0, 1, kFriend);
    store(13, 0, 1, kFriend);
    store(13, 1, 1, kFriend);
    store(13, 0, 1, QStringLiteral("10003"), QString(), false, QStringLiteral("10009"));
    store(6, 0, 1, QStringLiteral("d1"));
    store(12);
    auto remind = std::make_shared<ChatRemindData>();
    remind->friendId = kFriend;
    remind->remind = 2;
    ASSERT_TRUE(remind->inserToStorage());

    const QList<std::shared_ptr<PelmoMsgGroupData>> rows{row(Row::kTypeChat, kFriend),
                                                         row(Row::kTypeChat, QStringLiteral("10003")),
                                                         row(Row::kTypeDiscuss, QStringLiteral("d1")),
                                                         row(Row::kTypeDiscuss, QStringLiteral("d9")),
                                                         row(Row::kTypeNotice), row(Row::kTypeInvite)};
    for (const auto &r : rows)
        r->unReadCount = 42;
    Row::calculateUnReadCounts(rows);
    for (const auto &r : rows) {
        // Builds a fresh row with the same kind and id, so nothing loaded by the joint recount can
        // influence the single one.
        auto single = row(r->dataType, r->dataType == Row::kTypeChat ? r->friendId : r->entityId);
        single->calculateUnReadCount();
        EXPECT_EQ(r->unReadCount, single->unReadCount) << r->primaryKeyValue().toStdString();
    }
    // A fixed number as well, because the comparison above would pass if both ways were wrong in
    // the same manner.
    EXPECT_EQ(rows[0]->unReadCount, 2);
    ASSERT_TRUE(rows[0]->remindData());
    EXPECT_TRUE(rows[0]->remindData()->mute());
    // The mute record belongs to the friend's chat alone; a partner without one must end with a
    // null record and not with that of its neighbour in the list.
    EXPECT_FALSE(rows[1]->remindData());
}
