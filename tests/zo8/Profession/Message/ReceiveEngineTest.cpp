// The receive engine: ordering and grouping, de-duplication, stored before
// acknowledged, parked messages, the handler walk, notifications, sounds,
// refresh and read reports.

#include "MessageFixture.h"

#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"

namespace {

// Keeps list order and the exact text, so a comparison catches both a wrong order and a lost
// digit.
QStringList numbersOf(const Messages &messages)
{
    QStringList out;
    for (const Message &m : messages)
        out.append(m->send_no);
    return out;
}

TEST_F(MessageTest, ShuffledBatchIsOrderedAsNumbersAndGroupedByFirstOccurrence)
{
    auto a = addHandler({QStringLiteral("12")});
    auto b = addHandler({QStringLiteral("13")});
    // 9007199254740993 is 2^53 + 1 and rounds to 9007199254740992 as a double. Compared as doubles
    // the two would tie, and a stable sort would leave them as they arrive here, the larger one
    // first.
    const Messages batch{msg(QStringLiteral("5"), QStringLiteral("12")), msg(QStringLiteral("3"), QStringLiteral("13")),
                         msg(QStringLiteral("10"), QStringLiteral("12")), msg(QStringLiteral("9"), QStringLiteral("12")),
                         msg(QStringLiteral("9007199254740993"), QStringLiteral("13")),
                         msg(QStringLiteral("9007199254740992"), QStringLiteral("13"))};

    // Groups are formed after sorting, so their order follows the lowest send number in each: 3 is
    // of type 13, and that group leads although a message of type 12 arrived first.
    const auto groups = PelmoMsgReceiveModule::groupedByType(PelmoMsgReceiveModule::sortedBySendNumber(batch));
    ASSERT_EQ(groups.size(), 2);
    // "10" after "9"; two numbers a double cannot tell apart keep their order.
    EXPECT_EQ(numbersOf(groups.at(0)),
              (QStringList{"3", "9007199254740992", "9007199254740993"}));
    EXPECT_EQ(numbersOf(groups.at(1)), (QStringList{"5", "9", "10"}));

    const QString ack = engine->handleMessages(batch);
    EXPECT_EQ(b->taken, (QStringList{"3", "9007199254740992", "9007199254740993"}));
    EXPECT_EQ(a->taken, (QStringList{"5", "9", "10"}));
    // Acknowledged in arrival order, every row stored.
    EXPECT_EQ(ack, QStringLiteral("5,3,10,9,9007199254740993,9007199254740992"));
    EXPECT_EQ(storedSendNos().size(), 6);
    // The returned text and the one sent to the server have to agree; the other tests rely on this
    // when they check only the return value.
    EXPECT_EQ(lastAcknowledged(), ack);
}

TEST_F(MessageTest, WireListKeepsSendNumbersExact)
{
    // Both fields come as a JSON number in one entry and as a string in the other, and either form
    // has to end up as the same kind of text. The first send number would lose its last digit if
    // it passed through a double.
    const auto parsed = PelmoMsgReceiveModule::messagesFromList(QStringLiteral(
        R"([{"send_no":9007199254740993,"btype":3001,"warn_type":1},{"send_no":"12","btype":"601"}])"));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(numbersOf(*parsed), (QStringList{"9007199254740993", "12"}));
    EXPECT_EQ(parsed->first()->btype, QStringLiteral("3001"));

    // No list, empty text and text that is not JSON end the handling; an
    // empty array is a batch.
    EXPECT_FALSE(PelmoMsgReceiveModule::messagesFromList(QVariant()).has_value());
    EXPECT_FALSE(PelmoMsgReceiveModule::messagesFromList(QString()).has_value());
    EXPECT_FALSE(PelmoMsgReceiveModule::messagesFromList(QStringLiteral("[{")).has_value());
    // The optional separates the two outcomes: no value means there is no batch at all, while an
    // empty list is a batch that is still handled, as EdgesOfABatch shows with its refresh.
    EXPECT_TRUE(PelmoMsgReceiveModule::messagesFromList(QStringLiteral("[]"))->isEmpty());
}

TEST_F(MessageTest, RepeatedBatchIsOfferedOnceAndAcknowledgedAgain)
{
    auto h = addHandler({QStringLiteral("12")}, 4);
    // Both messages ask for a sound with their last argument, yet the batch plays one, while each
    // message has its own notification.
    const Messages first{msg(QStringLiteral("21"), QStringLiteral("12"), 1, QStringLiteral("hi"), 1),
                         msg(QStringLiteral("22"), QStringLiteral("12"), 1, QStringLiteral("ho"), 1)};
    hub.setIsPlaySound(true);
    engine->handleMessages(first);
    settle();
    EXPECT_EQ(h->taken.size(), 2);
    EXPECT_EQ(notifications, (QStringList{"hi", "ho"}));
    EXPECT_EQ(sounds.size(), 1);
    EXPECT_EQ(refreshes.last(), 4);

    // The same messages again, as a fresh pull answer would bring them.
    const Messages again{msg(QStringLiteral("21"), QStringLiteral("12"), 1, QStringLiteral("hi"), 1),
                         msg(QStringLiteral("22"), QStringLiteral("12"), 1, QStringLiteral("ho"), 1)};
    // These are new objects, so only the send numbers can reveal the repeat. They are acknowledged
    // although nothing is stored or offered this time; without that the server would have no
    // answer for them.
    EXPECT_EQ(engine->handleMessages(again), QStringLiteral("21,22"));
    settle();
    EXPECT_EQ(h->offered.size(), 2) << "nothing offered twice";
    EXPECT_EQ(notifications.size(), 2);
    EXPECT_EQ(sounds.size(), 1);
    // A refresh is still sent for a batch without news. It carries no bits because no handler took
    // anything, in contrast to the 4 of the first round.
    EXPECT_EQ(refreshes.last(), 0);
    // The badge is counted once per batch, the repeated one included.
    EXPECT_EQ(badges.size(), 2);
}

TEST_F(MessageTest, FailedInsertStaysUnacknowledgedUntilAPullStoresIt)
{
    auto h = addHandler({QStringLiteral("12")});
    QVRDBHelper *db = hub.dbModule();
    // The abort undoes only the statement that raised it, so the rows for 12 and 14 can still be
    // stored in the same batch. This gives a failure for one message rather than for the whole
    // write.
    ASSERT_TRUE(db->executeSQL(QStringLiteral("create trigger refuse13 before insert on PelmoMsgReceivedModel "
                                              "when new.send_no = '13' begin select raise(abort, 'refused'); end"),
                               {}, QStringLiteral("PelmoMsgReceivedModel")));

    const Messages batch{msg(QStringLiteral("12"), QStringLiteral("12")), msg(QStringLiteral("13"), QStringLiteral("12")),
                         msg(QStringLiteral("14"), QStringLiteral("12"))};
    // The acknowledgement is built from the rows that were really stored. Naming 13 here would
    // tell the server it was delivered while no copy exists locally.
    EXPECT_EQ(engine->handleMessages(batch), QStringLiteral("12,14"));
    EXPECT_EQ(storedSendNos(), (QStringList{"12", "14"}));

    ASSERT_TRUE(db->executeSQL(QStringLiteral("drop trigger refuse13"), {}, QStringLiteral("PelmoMsgReceivedModel")));
    const Messages next{msg(QStringLiteral("12"), QStringLiteral("12")), msg(QStringLiteral("13"), QStringLiteral("12")),
                        msg(QStringLiteral("14"), QStringLiteral("12"))};
    // 12 and 14 are already stored and are only acknowledged again, while 13 has no row and goes
    // the whole way as a new message.
    EXPECT_EQ(engine->handleMessages(next), QStringLiteral("12,13,14"));
    // 13 came again as new; the handler tolerates the second offer.
    EXPECT_EQ(h->taken, (QStringList{"12", "13", "14", "13"}));
}

TEST_F(MessageTest, FailedCommitAcknowledgesOnlyWhatWasStoredBefore)
{
    addHandler({QStringLiteral("12")});
    // Stored before the trigger below exists, so this row survives the failed commit later on.
    engine->handleMessages({msg(QStringLiteral("1"), QStringLiteral("12"))});
    // A deferred foreign key that fails only at commit.
    QVRDBHelper *db = hub.dbModule();
    bool enforced = false;
    db->executeDB(
        [&](QVRDatabase *c) {
            c->executeUpdate(QStringLiteral("pragma foreign_keys=on"));
            c->executeUpdate(QStringLiteral("create table if not exists NoParent (id text primary key)"));
            c->executeUpdate(QStringLiteral("create table if not exists Child (parent text references NoParent(id) "
                                            "deferrable initially deferred)"));
            // Each stored message also inserts a child row whose parent is absent. As the
            // constraint is deferred, the insert itself succeeds and the violation surfaces only
            // when the transaction commits.
            c->executeUpdate(QStringLiteral("create trigger childOnInsert after insert on PelmoMsgReceivedModel "
                                            "begin insert into Child values ('missing'); end"));
            auto rs = c->executeQuery(QStringLiteral("pragma foreign_keys"));
            enforced = rs && rs->next() && rs->intForColumnIndex(0) == 1;
        },
        QStringLiteral("PelmoMsgReceivedModel"));
    if (!enforced)
        GTEST_SKIP() << "foreign keys cannot be switched on for the writing connection";

    const QString ack = engine->handleMessages({msg(QStringLiteral("1"), QStringLiteral("12")),
                                                msg(QStringLiteral("2"), QStringLiteral("12"))});
    // The insert of 2 looked successful until the commit took it back, so the acknowledgement must
    // wait for the commit result. 1 is a repeat whose row was there before, and it is acknowledged
    // regardless.
    EXPECT_EQ(ack, QStringLiteral("1"));
    EXPECT_EQ(storedSendNos(), (QStringList{"1"}));
}

TEST_F(MessageTest, NobodysMessagesAreParkedCountedNowhereAndTakenLater)
{
    // No handler is registered for type 777. The rows are stored with the parked mark and
    // acknowledged all the same, so the server need not send them again, but no notification is
    // shown.
    const QString ack =
        engine->handleMessages({msg(QStringLiteral("31"), QStringLiteral("777"), 1, QStringLiteral("alert")),
                                msg(QStringLiteral("32"), QStringLiteral("777"), 1, QStringLiteral("alert"))});
    settle();
    EXPECT_EQ(ack, QStringLiteral("31,32"));
    EXPECT_TRUE(notifications.isEmpty());
    EXPECT_EQ(storedSendNos(QStringLiteral("parked=1")), (QStringList{"31", "32"}));
    // Unread counts ask for readed 0 and warn type 1 (and a category).
    EXPECT_EQ(hub.dbModule()->rowCount<PelmoMsgReceivedModel>(
                  QVRDBWhere(QStringLiteral("userMid=? and readed=0 and warn_type=1"), {QString::fromLatin1(kMid)})),
              0);
    EXPECT_EQ(refreshes.last(), 0);

    // A later pull does not offer them; the next launch does, once.
    auto late = addHandler({QStringLiteral("777")}, 2, 1);
    // 31 already has a row, so it counts as a repeat and is not offered, even though a handler for
    // its type now exists.
    engine->handleMessages({msg(QStringLiteral("31"), QStringLiteral("777"))});
    EXPECT_TRUE(late->offered.isEmpty());
    // Works from the parked rows in the database, so 32 is offered too although the last batch did
    // not contain it. Taking a row clears its parked mark, and the handler's category is saved
    // with it, which is what lets the row count as unread.
    EXPECT_EQ(engine->offerParked(), 2);
    EXPECT_EQ(late->taken, (QStringList{"31", "32"}));
    EXPECT_TRUE(storedSendNos(QStringLiteral("parked=1")).isEmpty());
    EXPECT_EQ(hub.dbModule()->rowCount<PelmoMsgReceivedModel>(
                  QVRDBWhere(QStringLiteral("readed=0 and msgType=1"), {})),
              2);
    EXPECT_EQ(refreshes.last(), 2);
    // With the marks cleared there is nothing left, so a second call cannot offer the same
    // messages again.
    EXPECT_EQ(engine->offerParked(), 0);
}

TEST_F(MessageTest, HandlerWalkFallsBackAndHandsOnWhatWasRefused)
{
    // A group handler that refuses the group is asked message by message.
    auto chat = addHandler({QStringLiteral("601")}, 64, 13);
    // This handler is offered whole groups first; its refusal below forces the fallback to single
    // messages.
    chat->groups = true;
    chat->groupTakes = false;
    // A handler taking only send numbers below 50 of type 806; the later
    // one gets the rest; 60 is nobody's.
    auto first = addHandler({QStringLiteral("806")}, 16, 8);
    first->takes = [](const Message &m) { return m->btype == QLatin1String("806") && m->sendNumber() < 50; };
    auto second = addHandler({QStringLiteral("806")}, 1, 12);
    // Has no check of the type, yet it does not take 1 and 2: chat has already taken them, and a
    // message that was taken goes no further down the list.
    second->takes = [](const Message &m) { return m->sendNumber() < 60; };

    // For type 806 the walk runs like this: chat refuses the group, the first handler takes 40 and
    // stops at 55, the second takes 55 and refuses 60, and 60 is parked. The first handler is not
    // asked about 60, because everything from its first refusal onward passes to the next handler.
    engine->handleMessages({msg(QStringLiteral("1"), QStringLiteral("601")), msg(QStringLiteral("2"), QStringLiteral("601")),
                            msg(QStringLiteral("40"), QStringLiteral("806")), msg(QStringLiteral("55"), QStringLiteral("806")),
                            msg(QStringLiteral("60"), QStringLiteral("806"))});
    // Every group meets the group handler first.
    EXPECT_EQ(chat->groupsOffered, (QStringList{"1,2", "40,55,60"}));
    EXPECT_EQ(chat->taken, (QStringList{"1", "2"}));
    EXPECT_EQ(first->taken, QStringList{"40"});
    EXPECT_EQ(first->offered, (QStringList{"40", "55"})) << "a handler stops at its first refusal";
    EXPECT_EQ(second->taken, QStringList{"55"});
    EXPECT_EQ(storedSendNos(QStringLiteral("parked=1")), QStringList{"60"});
    // The bits of the handlers that took something are combined into one refresh, here 64 + 16 + 1
    // = 81. The parked message adds none.
    EXPECT_EQ(refreshes.last(), 64 | 16 | 1);
}

TEST_F(MessageTest, NotificationRules)
{
    auto chat = addHandler({QStringLiteral("601")}, 64, 13);
    chat->groups = true;
    auto other = addHandler({QStringLiteral("12"), QStringLiteral("14")});
    auto alerted = addHandler({QStringLiteral("15")});
    // The handler changes the message while deciding on it, and the notification is chosen
    // afterwards, so an alert set here counts even though the server sent no text.
    alerted->takes = [](const Message &m) {
        m->setAlert(QStringLiteral(""));  // set but empty: still an alert
        return m->btype == QLatin1String("15");
    };

    engine->handleMessages({msg(QStringLiteral("1"), QStringLiteral("601"), 1, QStringLiteral("a")),
                            msg(QStringLiteral("2"), QStringLiteral("601"), 1, QStringLiteral("b")),
                            msg(QStringLiteral("3"), QStringLiteral("12"), 1),  // no alert at all
                            msg(QStringLiteral("4"), QStringLiteral("14"), 0, QStringLiteral("silent")),
                            msg(QStringLiteral("5"), QStringLiteral("15"), 1)});
    settle();
    // One for the group (its last message), none without alert or silent,
    // one with an empty alert.
    EXPECT_EQ(notifications, (QStringList{"b", ""}));
}

TEST_F(MessageTest, SoundRules)
{
    // One row is one batch, and the sound is decided for the batch as a whole: at most one plays,
    // however many messages it holds.
    struct Case {
        const char *name;
        bool mayPlay;
        // The belongId of the conversation that is open on screen, or empty when none is.
        const char *openChat;
        QList<std::pair<QString, QString>> messages;  // type, belongId
        int voice;
        const char *expected;  // "" none, "chat", "new"
    };
    // The "chat" sound needs each message to be of a chat type, 601 or 906 here, and to belong to
    // the open conversation. A single message that fails either test turns the result into "new",
    // as the last two rows show.
    const QList<Case> cases{
        {"activation pulls never sound", false, "", {{"601", "10002"}}, 1, ""},
        {"no message asks for it", true, "", {{"601", "10002"}}, 0, ""},
        {"a new message elsewhere", true, "", {{"601", "10002"}}, 1, "new"},
        {"only the open chat", true, "10002", {{"601", "10002"}, {"906", "10002"}}, 1, "chat"},
        {"open chat and another conversation", true, "10002", {{"601", "10002"}, {"601", "10003"}}, 1, "new"},
        {"open chat and another type", true, "10002", {{"601", "10002"}, {"12", "10002"}}, 1, "new"},
    };
    auto handler = addHandler({QStringLiteral("601"), QStringLiteral("906"), QStringLiteral("12")});
    handler->takes = [](const Message &) { return true; };
    // Runs on across the cases, because a send number used twice would be dropped as a repeat and
    // the later case would stay silent for the wrong reason.
    int serial = 1000;
    for (const Case &c : cases) {
        sounds.clear();
        hub.setIsPlaySound(c.mayPlay);
        hub.setIsChat(QString::fromLatin1(c.openChat));
        Messages batch;
        for (const auto &[type, belong] : c.messages) {
            Message m = msg(QString::number(++serial), type, 1, QString(), c.voice);
            m->belongId = belong;
            batch.append(m);
        }
        engine->handleMessages(batch);
        settle();
        // An empty expected text means no sound at all, so it becomes an empty list and not a list
        // with one empty entry.
        const QStringList expected = *c.expected ? QStringList{QString::fromLatin1(c.expected)} : QStringList{};
        EXPECT_EQ(sounds, expected) << c.name;
    }
}

TEST_F(MessageTest, EdgesOfABatch)
{
    auto h = addHandler({QStringLiteral("12")});
    // No send number: dropped. Local: handled, never acknowledged.
    Message local = msg(QStringLiteral("70"), QStringLiteral("12"));
    // The flag is part of the primary key, so the row is stored as "70+1" and cannot collide with
    // a server message numbered 70, whose key would be "70+0".
    local->local = true;
    const QString ack = engine->handleMessages({msg(QString(), QStringLiteral("12")), local,
                                                msg(QStringLiteral("71"), QStringLiteral("12"))});
    EXPECT_EQ(ack, QStringLiteral("71"));
    EXPECT_EQ(h->taken, (QStringList{"70", "71"}));
    EXPECT_EQ(hub.dbModule()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("primaryKey=?"), {"70+1"})), 1);
    EXPECT_FALSE(hub.dbModule()->searchSingle<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("send_no=?"), {"71"}))
                     ->gmtCreate.isEmpty());
    EXPECT_EQ(lastAcknowledged(), QStringLiteral("71"));

    // An empty pull, or one of local lines only, refreshes and counts but
    // acknowledges nothing: no request without send numbers.
    const int before = refreshes.size();
    EXPECT_EQ(engine->handleMessages({}), QString());
    EXPECT_EQ(engine->handleMessages({local}), QString());
    // One refresh for each of the two calls, although neither brought anything new.
    EXPECT_EQ(refreshes.size(), before + 2);
    settle();
    // The condition is never true, so this waits the full 300 ms and gives an unwanted request
    // time to show up before the count below.
    waitUntil([] { return false; }, 300);
    // The one request is the acknowledgement of 71 from the first batch.
    EXPECT_EQ(gateway.requests(372).size(), 1);
}

TEST_F(MessageTest, UnreadableSendNumbersAreParkedAndAcknowledgedByTheirText)
{
    auto h = addHandler({QStringLiteral("12")});
    // Texts that are no number: parked under the server's own text, which
    // acknowledges them; nothing to acknowledge a list-like text by.
    const Messages batch{msg(QStringLiteral("12a"), QStringLiteral("12")), msg(QStringLiteral("1.5"), QStringLiteral("12")),
                         msg(QStringLiteral("99999999999999999999"), QStringLiteral("12")),
                         msg(QStringLiteral("5,6"), QStringLiteral("12")), msg(QStringLiteral(" "), QStringLiteral("12")),
                         msg(QStringLiteral("40"), QStringLiteral("12"))};
    // The acknowledgement is a comma-separated list, so "5,6" would be read as the two numbers 5
    // and 6, and a blank names nothing; both are left out. 99999999999999999999 looks like a
    // number but exceeds a 64-bit integer, whose maximum is 9223372036854775807, so it is treated
    // as text too.
    EXPECT_EQ(engine->handleMessages(batch), QStringLiteral("12a,1.5,99999999999999999999,40"));
    EXPECT_EQ(lastAcknowledged(), QStringLiteral("12a,1.5,99999999999999999999,40"));
    // Only 40 reaches the handler on receipt, although all the messages are of the type it takes.
    EXPECT_EQ(h->taken, QStringList{QStringLiteral("40")});
    EXPECT_EQ(storedSendNos(QStringLiteral("parked=1")), (QStringList{"1.5", "12a", "99999999999999999999"}));

    // Offered again by the server: acknowledged again, stored once.
    EXPECT_EQ(engine->handleMessages({msg(QStringLiteral("12a"), QStringLiteral("12"))}), QStringLiteral("12a"));
    EXPECT_EQ(hub.dbModule()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("send_no=?"), {"12a"})), 1);
    // The next launch offers them to the handlers.
    EXPECT_EQ(engine->offerParked(), 3);
    // 40 from the first batch plus the three parked ones: when they are offered again, an
    // unreadable send number no longer holds them back.
    EXPECT_EQ(h->taken.size(), 4);
}

TEST_F(MessageTest, MarkingReadReportsAndRefreshesEverything)
{
    auto h = addHandler({QStringLiteral("12"), QStringLiteral("601")});
    // Gives each message its category by type, so that the stored rows can be told apart as chat
    // (13) and other (12) when they are marked read.
    h->takes = [](const Message &m) {
        m->msgType = m->btype == QLatin1String("601") ? 13 : 12;
        return true;
    };
    h->category = -1;
    Message voice = msg(QStringLiteral("82"), QStringLiteral("601"));
    voice->content = QStringLiteral(R"({"type":"2"})");
    engine->handleMessages({msg(QStringLiteral("81"), QStringLiteral("12")), voice});
    for (const auto &m : hub.dbModule()->search<PelmoMsgReceivedModel>())
        ASSERT_EQ(m->readed, 0);

    badgeTotal = 0;
    engine->readMessagesForWhere(QVRDBWhere(QStringLiteral("userMid=? and readed=0"), {QString::fromLatin1(kMid)}));
    settle();
    // The voice message is marked read locally like the other one; it is only missing from the
    // report to the server.
    EXPECT_EQ(hub.dbModule()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("readed=1"), {})), 2);
    EXPECT_EQ(refreshes.last(), PelmoMsgReceiveModule::kAllRefreshBits);
    // A chat voice message is reported when it is played, not here.
    EXPECT_EQ(lastAcknowledged(373), QStringLiteral("81"));

    // Nothing matches: still a report without "sendNos".
    engine->readMessagesForWhere(QVRDBWhere(QStringLiteral("userMid=? and readed=0"), {QString::fromLatin1(kMid)}));
    // The empty result also shows that a new request went out, since the previous report still
    // named 81.
    EXPECT_EQ(lastAcknowledged(373), QString());
}

TEST_F(MessageTest, MarkingABacklogReadIsOneWriteAndReportsEveryMessage)
{
    auto h = addHandler({QStringLiteral("12")});
    h->category = -1;
    constexpr int backlog = 30;
    Messages batch;
    QStringList sendNos;
    for (int i = 0; i < backlog; ++i) {
        // Yields "90" to "99" and then "910" to "929", so all thirty texts differ and none is
        // taken for a repeat.
        sendNos.append(QStringLiteral("9%1").arg(i));
        batch.append(msg(sendNos.last(), QStringLiteral("12")));
    }
    engine->handleMessages(batch);
    settle();
    const auto queue = hub.dbModule()->bindingQueue();
    ASSERT_TRUE(queue);
    // Read after the batch has been stored and settled, so the writes of receiving it do not enter
    // the difference.
    const quint64 before = queue->writeGeneration();

    engine->readMessagesForWhere(QVRDBWhere(QStringLiteral("userMid=? and readed=0"), {QString::fromLatin1(kMid)}));
    // Updating row by row would raise the counter by 30 instead of 1.
    EXPECT_EQ(queue->writeGeneration() - before, 1u) << "one statement for the whole backlog";
    settle();
    EXPECT_EQ(hub.dbModule()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("readed=0"), {})), 0);
    EXPECT_EQ(hub.dbModule()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("readed=1"), {})), backlog);
    QStringList reported = lastAcknowledged(373).split(QLatin1Char(','));
    // Both lists are sorted as text, because the report has to name every message but not in a
    // particular order.
    reported.sort();
    sendNos.sort();
    EXPECT_EQ(reported, sendNos);
}

TEST_F(MessageTest, HandlersRegisterOnceInOrder)
{
    auto a = std::make_shared<ScriptedHandle>(1, QSet<QString>{}, 1);
    auto b = std::make_shared<ScriptedHandle>(2, QSet<QString>{}, 1);
    engine->addHandle(a);
    engine->addHandle(nullptr);
    engine->addHandle(b);
    engine->addHandle(a);
    // Four calls leave two entries: the null and the second registration of a are ignored, and a
    // keeps its first place. Position matters because messages are offered in this order.
    ASSERT_EQ(engine->handles().size(), 2);
    EXPECT_EQ(engine->handles().at(0), a);
    EXPECT_EQ(engine->handles().at(1), b);
}

}  // namespace
