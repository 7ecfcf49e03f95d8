/*
 * Feeds received discussion messages to the message handler and checks the rows, list entry,
 * announcements and message fields that result. Some tests call handle for one message or
 * groupHandle for a batch on a handler of their own; others go through the engine or a pull, which
 * also stores received rows and decides what is acknowledged. Results are read back from the
 * database, which the module and the handlers share. Tests that need a known discussion therefore
 * store its conversation copy first.
 */
#include "DiscussFixture.h"

#include "Core/Network/PelmoNetModule.h"

namespace {

QString json(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Turns the payload of a progress notification back into messages. An item of another kind becomes
// a null pointer but keeps its place, so the size still matches what was posted.
QList<std::shared_ptr<DiscussProgressData>> announced(const QVariant &object)
{
    QList<std::shared_ptr<DiscussProgressData>> out;
    for (const QVariant &item : object.toList())
        out.append(std::dynamic_pointer_cast<DiscussProgressData>(QVRJsonModel::modelFromValue(item)));
    return out;
}

}  // namespace

TEST_F(DiscussTest, ABatchStoresNewMessagesOnceAndAnnouncesThem)
{
    storeCopy(kWeekly);
    discuss->discussHavePublish(conversationCopyOf(kWeekly));
    DiscussMessageHandle handle;
    NotificationLog log(DiscussModule::kProgressNotification);
    ASSERT_TRUE(handle.groupHandle({discussMessage("1", kWeekly, "5000000101", "10002", "第一条")}));
    // One already stored, one repeated within the batch.
    const Messages batch{discussMessage("2", kWeekly, "5000000101", "10002", "第一条"),
                         discussMessage("3", kWeekly, "5000000102", "10003", "第二条"),
                         discussMessage("4", kWeekly, "5000000102", "10003", "第二条"),
                         discussMessage("5", kWeekly, "5000000103", "10002", "第三条")};
    ASSERT_TRUE(handle.groupHandle(batch));
    // One post for each groupHandle call, not for each message. Of the four messages in the second
    // batch, 5000000101 is already in the table and the second 5000000102 repeats the first, which
    // leaves 102 and 103 in their order of arrival.
    ASSERT_EQ(log.objects.size(), 2);
    const auto fresh = announced(log.objects.last());
    ASSERT_EQ(fresh.size(), 2);
    EXPECT_EQ(fresh[0]->rpId, QStringLiteral("5000000102"));
    EXPECT_EQ(fresh[1]->rpId, QStringLiteral("5000000103"));
    const auto rows = progress(kWeekly);
    ASSERT_EQ(rows.size(), 3);
    // The content's cDate ends in 123, so the batch path does not use it; the single path does.
    EXPECT_EQ(rows[1]->time, QStringLiteral("1700000000000"));  // the pull's time
    EXPECT_FALSE(rows[1]->fromSelf);
    EXPECT_FALSE(rows[1]->local);
    EXPECT_EQ(rows[1]->isDownload, QStringLiteral("1"));
    // The repeated messages are checked as well: each one gets its belongId, even if no new row
    // was stored for it.
    for (const auto &m : batch) {
        EXPECT_EQ(m->msgType, 6);
        EXPECT_EQ(m->belongId, kWeekly);
        EXPECT_EQ(m->updateType, 0);
    }
    // The text comes from the last message of the batch, with the sender's name taken from the
    // contact table: 10002 is 李娜.
    EXPECT_EQ(entry(kWeekly)->lastMessage, QStringLiteral("李娜:第三条"));

    // All stored: still announced, as an empty list.
    ASSERT_TRUE(handle.groupHandle({discussMessage("6", kWeekly, "5000000103", "10002", "第三条")}));
    // The type is checked first because an invalid QVariant also turns into an empty list, so the
    // next line alone would pass for a post without a payload.
    EXPECT_EQ(log.objects.last().typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(log.objects.last().toList().isEmpty());

    // The same rpId in another discussion is another message.
    ASSERT_TRUE(handle.groupHandle({discussMessage("7", kProduct, "5000000103", "10002", "别处")}));
    // Duplicates are found by rpId together with dId. No copy of kProduct was stored in this test,
    // and its message is kept all the same.
    EXPECT_EQ(progress(kProduct).size(), 1);

    // Other types are not a batch of this handler.
    EXPECT_FALSE(handle.groupHandle({received(QStringLiteral("907"), "8", QStringLiteral("{}"))}));
}

TEST_F(DiscussTest, ASingleMessageIsAnnouncedAloneAndOtherTypesAreDeclined)
{
    storeCopy(kWeekly);
    DiscussMessageHandle handle;
    NotificationLog log(DiscussModule::kProgressNotification);
    const auto one = discussMessage("1", kWeekly, "5000000201", "10002", "单条");
    ASSERT_TRUE(handle.handle(one));
    // The single path sets updateType to 8, while the messages of a batch keep 0.
    EXPECT_EQ(one->updateType, 8);
    EXPECT_TRUE(one->msgContentFromObject);
    ASSERT_EQ(log.objects.size(), 1);
    const auto message = std::dynamic_pointer_cast<DiscussProgressData>(QVRJsonModel::modelFromValue(log.objects[0]));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->time, QStringLiteral("1700000000123"));  // its own creation time
    // A repeated message still counts as handled, but unlike a batch it posts nothing, not even an
    // empty list.
    ASSERT_TRUE(handle.handle(discussMessage("2", kWeekly, "5000000201", "10002", "单条")));
    EXPECT_EQ(log.objects.size(), 1);
    EXPECT_EQ(progress(kWeekly).size(), 1);

    for (const char *type : {"911", "912", "913", "914", "915", "921", "903"}) {
        const auto m = received(QString::fromLatin1(type), "9", QStringLiteral("{}"));
        EXPECT_FALSE(handle.handle(m)) << type;
        // A declined message must come back unchanged. The code is printed on failure because all
        // the types share this line.
        EXPECT_EQ(m->updateType, 0) << type;
    }
}

TEST_F(DiscussTest, TheServerCopyOfAMessageStillBeingSentIsNotStoredTwice)
{
    storeCopy(kWeekly);
    // Two sends of ours waiting for their answers, as the module stores them.
    const auto sending = [&](const QString &text) {
        // Stores what a send looks like before its answer: local, in the sending state and without
        // an rpId. Until the answer comes, the server's copy can be matched to it only by its
        // text.
        auto mine = discuss->createIMModel(kWeekly, PelmoIMModel::Text);
        mine->content = text;
        mine->local = true;
        mine->setDataStatu(PelmoIMModel::StatuSending);
        mine->setUserMid(kMid);
        mine->talkId = db()->newIdforTable(QStringLiteral("DiscussProgressData"));
        mine->setPrimaryKey(QString());
        mine->inserToStorage();
        return mine;
    };
    const auto first = sending(QStringLiteral("好的"));
    sending(QStringLiteral("马上到"));
    DiscussMessageHandle handle;
    NotificationLog log(DiscussModule::kProgressNotification);
    // Pulled before the answers: our copy of "好的" stands for the first
    // row; a second "好的" and other text of ours come from another device.
    ASSERT_TRUE(handle.groupHandle({discussMessage("1", kWeekly, "5000000301", kMid, "好的"),
                                    discussMessage("2", kWeekly, "5000000302", kMid, "好的"),
                                    discussMessage("3", kWeekly, "5000000303", kMid, "别的设备")}));
    ASSERT_EQ(log.objects.size(), 1);
    const auto fresh = announced(log.objects.last());
    // One waiting row stands for one server copy. 5000000301 is matched with the waiting "好的", so
    // the second "好的" finds no partner and is stored as new, as is the text that was never sent
    // from here.
    ASSERT_EQ(fresh.size(), 2);
    EXPECT_EQ(fresh[0]->rpId, QStringLiteral("5000000302"));
    EXPECT_EQ(fresh[1]->rpId, QStringLiteral("5000000303"));
    // Two waiting rows plus the two new ones make four.
    EXPECT_EQ(progress(kWeekly).size(), 4);

    // The single path too, for the second send.
    ASSERT_TRUE(handle.handle(discussMessage("4", kWeekly, "5000000304", kMid, "马上到")));
    // The count is still the one from the batch: a match on the single path announces nothing.
    EXPECT_EQ(log.objects.size(), 1);
    EXPECT_EQ(progress(kWeekly).size(), 4);

    // Once the answer came, the row is the server copy by its rpId.
    first->local = false;
    // Does by hand what the answer to a send does. With local cleared and the rpId set, the row is
    // recognised by its id and no longer by its text.
    first->rpId = QStringLiteral("5000000301");
    first->setDataStatu(PelmoIMModel::StatuDone);
    db()->updateToDB(first, QVRDBWhere(QStringLiteral("talkId=?"), {first->talkId}));
    ASSERT_TRUE(handle.groupHandle({discussMessage("5", kWeekly, "5000000301", kMid, "好的")}));
    EXPECT_EQ(progress(kWeekly).size(), 4);
}

TEST_F(DiscussTest, APullIsStoredWithItsReceivedRowsOrNotAtAll)
{
    storeCopy(kWeekly);
    // Puts the discussion on the conversation list with "发起了会议" as its last message, the text that
    // must still be there after the refused pull.
    discuss->discussHavePublish(conversationCopyOf(kWeekly));
    // Builds new messages on each call. Handling writes fields such as belongId into them, so the
    // second delivery must not reuse the objects of the first.
    const auto batch = [&] {
        return Messages{discussMessage("11", kWeekly, "5000000501", "10002", "一"),
                        discussMessage("12", kWeekly, "5000000502", "10003", "二")};
    };
    const auto receivedRows = [] {
        return db()->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("send_no in (?,?)"), {"11", "12"}));
    };
    // The messages cannot be stored: nothing of the pull stays, nothing is
    // acknowledged, and the server offers it again.
    ASSERT_TRUE(db()->executeSQL(QStringLiteral("create trigger refuseDiscuss before insert on DiscussProgressData "
                                                "begin select raise(abort, 'refused'); end"),
                                 {}, QStringLiteral("DiscussProgressData")));
    // The trigger refuses inserts into the message table only. The received rows could still be
    // written, so finding none of them later shows that they were undone together with the
    // messages.
    const QString refused = engine()->handleMessages(batch());
    // Dropped before the results are checked, because the trigger is part of the database and
    // would refuse inserts in everything that follows.
    ASSERT_TRUE(db()->executeSQL(QStringLiteral("drop trigger refuseDiscuss"), {}, QStringLiteral("DiscussProgressData")));
    // The engine returns the send numbers to acknowledge, joined by commas; an empty text
    // acknowledges none.
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_EQ(receivedRows(), 0);
    EXPECT_TRUE(progress(kWeekly).isEmpty());
    // The list row was undone too: it still has the text from before the pull and not that of the
    // last message.
    EXPECT_EQ(entry(kWeekly)->lastMessage, QStringLiteral("发起了会议"));

    // The messages, their received rows and the row's stored unread count
    // go in one write.
    const auto queue = db()->bindingQueue();
    ASSERT_TRUE(queue);
    const quint64 before = queue->writeGeneration();
    EXPECT_EQ(engine()->handleMessages(batch()), QStringLiteral("11,12"));
    // The counter moves by one for each write, so storing messages, received rows or unread count
    // separately would give 2 or more.
    EXPECT_EQ(queue->writeGeneration() - before, 1u);
    EXPECT_EQ(receivedRows(), 2);
    ASSERT_EQ(progress(kWeekly).size(), 2);
    EXPECT_EQ(entry(kWeekly)->lastMessage, QStringLiteral("王强:二"));
    // The unread count is part of the query, so this checks the stored column and not a value
    // worked out after loading. Both messages come from other members, which makes it 2.
    EXPECT_EQ(db()->rowCount<PelmoMsgGroupData>(
                  QVRDBWhere(QStringLiteral("entityId=? and dataType=? and unReadCount=?"), {kWeekly, 3, 2})),
              1);
}

TEST_F(DiscussTest, MuteTextFollowsCategoryWarningAndSound)
{
    // The table shows when a message says something about muting. msgType 0 or warn_type 2 gives
    // no text; with msgType 6, values 1 and 1 give "1", while 1 and 2 as well as 0 and 0 give "2",
    // which mutes.
    struct Case {
        int msgType;
        int warnType;
        int voiceType;
        QString remind;
    } cases[] = {
        {0, 1, 1, QString()}, {6, 2, 1, QString()}, {6, 1, 1, QStringLiteral("1")},
        {6, 1, 2, QStringLiteral("2")}, {6, 0, 0, QStringLiteral("2")},
    };
    for (const Case &c : cases) {
        PelmoMsgReceivedModel m;
        m.msgType = c.msgType;
        m.warn_type = c.warnType;
        m.voiceType = c.voiceType;
        EXPECT_EQ(DiscussMessageHandle::remindOf(m), c.remind) << c.msgType << c.warnType << c.voiceType;
    }

    // The text reaches the list entry's mute state in memory only.
    storeCopy(kWeekly);
    discuss->discussHavePublish(conversationCopyOf(kWeekly));
    // This is the entry held in memory, while entry() reads the stored row. It is fetched before
    // the message so that the change can be seen on the same object.
    const auto live = DiscussModule::talkListEntry(kWeekly);
    // Starts from a stored 1, so the mute seen below can only come from the message.
    discuss->changeDiscussRemind(1, kWeekly);
    auto muted = discussMessage("1", kWeekly, "5000000301", "10002", "静音");
    // The helper sets 6, 1 and 1; changing the last to 2 makes remindOf return "2".
    muted->voiceType = 2;
    DiscussMessageHandle handle;
    ASSERT_TRUE(handle.groupHandle({muted}));
    EXPECT_TRUE(live->remindData()->mute());
    // The member's own setting stays 1. A changed discussion behaves differently: its remind value
    // is written to this record.
    EXPECT_EQ(db()->searchSingle<DiscussRemindData>(QVRDBWhere(QStringLiteral("dId=?"), {kWeekly}))->remind, 1);
}

TEST_F(DiscussTest, AWithdrawalTouchesOnlyItsOwnDiscussion)
{
    storeCopy(kWeekly);
    storeCopy(kProduct);
    DiscussMessageHandle handle;
    // Both discussions hold a message with the same rpId, so a withdrawal that looked at the rpId
    // alone would change both.
    ASSERT_TRUE(handle.groupHandle({discussMessage("1", kWeekly, "5000000401", "10002", "撤回我"),
                                    discussMessage("2", kProduct, "5000000401", "10002", "留着我")}));
    NotificationLog log(DiscussModule::kWithdrawNotification);
    const auto withdrawal = received(QStringLiteral("908"), "3",
                                     json({{"dId", kWeekly}, {"rpId", "5000000401"}, {"mid", "10002"}, {"content", "撤回我"}}));
    ASSERT_TRUE(handle.handle(withdrawal));
    EXPECT_EQ(withdrawal->updateType, 8);
    const auto weekly = progress(kWeekly);
    ASSERT_EQ(weekly.size(), 1);
    EXPECT_EQ(weekly[0]->content, QStringLiteral("撤回了一条消息"));
    EXPECT_EQ(weekly[0]->type, 1);
    // The stored content names nobody; displayText puts the sender in front when it is shown, here
    // 李娜 for 10002.
    EXPECT_EQ(weekly[0]->displayText(), QStringLiteral("李娜撤回了一条消息"));
    EXPECT_EQ(progress(kProduct)[0]->content, QStringLiteral("留着我"));
    EXPECT_EQ(progress(kProduct)[0]->type, 0);
    ASSERT_EQ(log.objects.size(), 1);
}

TEST_F(DiscussTest, DiscussionChangesApplicationsAndMemberLines)
{
    DiscussMessageHandle handle;
    const QJsonObject weekly = discussGateway->discussion(kWeekly);

    // Created: the copy and the list entry.
    const auto created = received(QStringLiteral("904"), "1", json(weekly));
    ASSERT_TRUE(handle.handle(created));
    EXPECT_EQ(created->msgType, 5);
    EXPECT_EQ(created->belongId, kWeekly);
    EXPECT_TRUE(DiscussModule::conversationCopy(kWeekly));
    EXPECT_EQ(entry(kWeekly)->lastMessage, QStringLiteral("发起了会议"));

    // Changed: both rows take the values; "2" mutes, empty leaves it.
    auto list = DiscussJson::decode<DiscussData>(weekly.toVariantMap());
    ASSERT_TRUE(list->inserToStorage());  // the list row (temp 0)
    QJsonObject renamed = weekly;
    renamed.insert("title", QStringLiteral("周例会（改）"));
    renamed.insert("remind", "2");
    // The message carries the whole discussion as its content, so the handler can update the rows
    // without asking the server.
    ASSERT_TRUE(handle.handle(received(QStringLiteral("905"), "2", json(renamed))));
    // The list row and the conversation copy share one dId and differ in temp, so an update that
    // reached only one of them would leave an old title behind.
    for (int temp : {0, 1}) {
        const auto row = db()->searchSingle<DiscussData>(QVRDBWhere(QStringLiteral("dId=? and temp=?"), {kWeekly, temp}));
        EXPECT_EQ(row->title, QStringLiteral("周例会（改）")) << temp;
    }
    renamed.insert("remind", "");
    ASSERT_TRUE(handle.handle(received(QStringLiteral("916"), "3", json(renamed))));
    // Still the 2 written by the message before: the empty remind of this one does not reset the
    // record.
    EXPECT_EQ(db()->searchSingle<DiscussRemindData>(QVRDBWhere(QStringLiteral("dId=?"), {kWeekly}))->remind, 2);

    // Left: the manager sees the line; the icon record takes the new members.
    auto icon = std::make_shared<DiscussShowData>();
    icon->dId = kWeekly;
    icon->manIds = QStringLiteral(R"(["10001","10002","10003"])");
    ASSERT_TRUE(icon->inserToStorage());
    QJsonObject left = weekly;
    // mdId names the member who left. The line's text, 王强, is looked up from it in the contact
    // table.
    left.insert("mdId", "10003");
    left.insert("manIds", QJsonArray{"10001", "10002"});
    NotificationLog lines(DiscussModule::kProgressNotification);
    ASSERT_TRUE(handle.handle(received(QStringLiteral("918"), "4", json(left))));
    const auto quit = progress(kWeekly);
    ASSERT_EQ(quit.size(), 1);
    EXPECT_EQ(quit[0]->displayText(), QStringLiteral("王强退出了会议"));
    EXPECT_EQ(lines.objects.size(), 1);
    EXPECT_EQ(db()->searchSingle<DiscussShowData>(QVRDBWhere(QStringLiteral("dId=?"), {kWeekly}))->status, 2);
    // Removed by the manager of another discussion: no line for this member.
    QJsonObject removed = discussGateway->discussion(kProduct);
    // The fixture has kProduct managed by 李娜, so the login member gets no line. The message still
    // counts as handled.
    removed.insert("delName", QStringLiteral("王强"));
    ASSERT_TRUE(handle.handle(received(QStringLiteral("917"), "5", json(removed))));
    EXPECT_TRUE(progress(kProduct).isEmpty());

    // Applications.
    struct Apply {
        const char *type;
        int status;
        int msgType;
        QString alert;
    } applies[] = {
        {"919", 1, 16, QStringLiteral("申请加入")},
        {"920", 2, 17, QStringLiteral("同意你加入会议")},
        {"920", 3, 17, QStringLiteral("拒绝你加入会议")},
        {"920", 1, 17, QStringLiteral("申请加入")},  // the server's own text
    };
    // A 919 and a 920 with status 1 keep the text sent with the message, whereas status 2 and 3
    // replace it with a text of the client's own. That is why warn_content is set for each case,
    // including those that must not show it.
    for (const Apply &a : applies) {
        auto m = received(QString::fromLatin1(a.type), "6",
                          json({{"dId", kWeekly}, {"jId", "1"}, {"mid", "10003"}, {"status", a.status}}));
        m->warn_content = QStringLiteral("申请加入");
        ASSERT_TRUE(handle.handle(m)) << a.type;
        EXPECT_EQ(m->msgType, a.msgType) << a.type;
        EXPECT_TRUE(m->couldInterMsgCenter) << a.type;
        EXPECT_EQ(m->alert(), a.alert) << a.type << a.status;
        // Only the application itself, 919, is filed under the discussion; an answer to one leaves
        // belongId empty.
        EXPECT_EQ(m->belongId, a.msgType == 16 ? kWeekly : QString()) << a.type;
    }

    // Deleted: off the list, the records stay.
    const auto deleted = received(QStringLiteral("907"), "7", json(weekly));
    // groupHandle declines this type, so a deletion takes the single path.
    ASSERT_TRUE(handle.handle(deleted));
    EXPECT_EQ(deleted->msgType, 15);
    EXPECT_FALSE(entry(kWeekly));
    EXPECT_TRUE(DiscussModule::conversationCopy(kWeekly));
}

TEST_F(DiscussTest, AnotherMembersMessageAndTheEchoOfOursArriveThroughThePull)
{
    storeCopy(kWeekly);
    NotificationLog log(DiscussModule::kProgressNotification);
    const QString rpId = discussGateway->post(QStringLiteral("10002"), kWeekly, QStringLiteral("大家看一下计划"));
    ASSERT_FALSE(rpId.isEmpty());
    // Uses the whole way in: the queued message is fetched by the engine and goes to the handler
    // registered by the fixture, not to one made in the test.
    pull(kMid);
    const auto rows = progress(kWeekly);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->rpId, rpId);
    EXPECT_EQ(rows[0]->content, QStringLiteral("大家看一下计划"));
    EXPECT_FALSE(rows[0]->fromSelf);
    ASSERT_TRUE(entry(kWeekly));
    EXPECT_EQ(entry(kWeekly)->lastMessage, QStringLiteral("李娜:大家看一下计划"));
    // The row's title is made from the stored copy's name with the "[会议]" prefix in front.
    EXPECT_EQ(entry(kWeekly)->title, QStringLiteral("[会议]周例会"));
    ASSERT_FALSE(log.objects.isEmpty());
    // From here to the end of the test this variable hides the fixture's received() helper.
    const auto received = db()->searchSingle<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("belongId=?"), {kWeekly}));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->msgType, 6);

    // Our own message comes back from the server and is not stored twice;
    // a generated colleague's scripted answer follows.
    auto mine = discuss->createIMModel(kWeekly, PelmoIMModel::Text);
    mine->content = QStringLiteral("好的");
    int done = 0;
    discuss->sendMessage(mine, QVariant(), [&] { ++done; });
    // Waiting for the answer first means that our row has its rpId before the echo is pulled.
    ASSERT_TRUE(waitUntil([&] { return done == 1; }, 20000));
    // The scripted answer is added some time after our message. Pulling before the server has it
    // would bring the echo alone. The 18 includes the seeded messages, so it has to change along
    // with them.
    ASSERT_TRUE(waitUntil([&] { return discussGateway->messages(kWeekly).size() >= 18; }, 20000));
    pull(kMid);
    const auto after = progress(kWeekly);
    // 李娜's message, ours once and the scripted answer.
    ASSERT_EQ(after.size(), 3);
    // The same talkId shows that the row stored when sending was kept, and not replaced by a new
    // one made from the echo.
    EXPECT_EQ(after[1]->talkId, mine->talkId);
    EXPECT_TRUE(after[1]->fromSelf);
    EXPECT_EQ(after[2]->content, QStringLiteral("收到，周五见。"));
    // Its sender is a generated colleague, whom this store has no name for.
    EXPECT_TRUE(entry(kWeekly)->lastMessage.endsWith(QStringLiteral("收到，周五见。"))) << qPrintable(entry(kWeekly)->lastMessage);
}

TEST_F(DiscussTest, AWithdrawalThroughTheServerReachesTheSender)
{
    storeCopy(kWeekly);
    auto mine = discuss->createIMModel(kWeekly, PelmoIMModel::Text);
    mine->content = QStringLiteral("发错了");
    int done = 0;
    discuss->sendMessage(mine, QVariant(), [&] { ++done; });
    ASSERT_TRUE(waitUntil([&] { return done == 1; }, 20000));
    pull(kMid);  // the echo

    // Sends the withdrawal request straight to the network module and returns the outcome as text:
    // empty when accepted, the server's error text when refused, "?" when there is none or no
    // answer came. The optional tells an accepted request from one that is still waiting.
    const auto ask = [&](const QString &dId, const QString &rpId) {
        auto param = ServiceParam::param(DiscussModule::kWithdrawCode);
        param->put(QStringLiteral("rpId"), rpId);
        param->put(QStringLiteral("dId"), dId);
        std::optional<QString> answer;
        PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
            param, [&](const QVRResponsePtr &) { answer = QString(); },
            [&](const QVRResponsePtr &error) { answer = error ? error->getErrorObject().toString() : QStringLiteral("?"); });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }, 20000));
        return answer.value_or(QStringLiteral("?"));
    };
    // The server knows the message by the rpId it gave out, so the id is read from the stored row
    // after the send was answered.
    EXPECT_EQ(ask(kWeekly, storedProgress(mine->talkId)->rpId), QString());
    // The request did not go through the discussion module, so the withdrawal reaches our row as a
    // message of this pull.
    pull(kMid);
    const auto row = storedProgress(mine->talkId);
    EXPECT_EQ(row->content, QStringLiteral("撤回了一条消息"));
    // For a message of our own the text starts with "你", where another member's name would stand
    // otherwise.
    EXPECT_EQ(row->displayText(), QStringLiteral("你撤回了一条消息"));

    // Too old to withdraw: the seeded messages are days old.
    const QJsonObject seededOwn = discussGateway->messages(kWeekly).first();
    EXPECT_EQ(ask(kWeekly, seededOwn.value("rpId").toString()), QStringLiteral("发送时间超过两分钟不能撤回"));
    // An administrator deletes another member's message; nothing is queued.
    const QString linas = discussGateway->messages(kProduct).first().value("rpId").toString();
    const int before = discussGateway->messages(kProduct).size();
    EXPECT_EQ(ask(kProduct, linas), QString());
    // The message is gone from the server's list, not replaced by a withdrawal text.
    EXPECT_EQ(discussGateway->messages(kProduct).size(), before - 1);
    // The pull above emptied the inbox, so anything found here would come from this deletion.
    EXPECT_TRUE(inbox->inbox(kMid).isEmpty());
}

TEST_F(DiscussTest, AMemberAddedBackGivesTheIconRecordTheNewMembers)
{
    DiscussMessageHandle handle;
    QJsonObject weekly = discussGateway->discussion(kWeekly);
    auto icon = std::make_shared<DiscussShowData>();
    icon->dId = kWeekly;
    icon->manIds = QStringLiteral(R"(["10001","10002"])");
    // Starts from another value than the expected 2, so the check below proves that the handler
    // wrote it.
    icon->status = -1;
    ASSERT_TRUE(icon->inserToStorage());
    weekly.insert("manIds", QJsonArray{"10001", "10002", "10003"});
    weekly.insert("mdId", "10001");
    ASSERT_TRUE(handle.handle(received(QStringLiteral("916"), "1", json(weekly))));
    const auto stored = db()->searchSingle<DiscussShowData>(QVRDBWhere(QStringLiteral("dId=?"), {kWeekly}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->status, 2);
    EXPECT_EQ(DiscussJson::list(stored->manIds).size(), 3);
    // The icons are built again along with the member ids. The record was stored without any, and
    // the contact table has a picture for each of the three members.
    EXPECT_EQ(DiscussJson::list(stored->iconStrs).size(), 3);
}
