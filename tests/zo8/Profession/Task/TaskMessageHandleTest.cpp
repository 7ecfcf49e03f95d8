/*
 * Feeds task messages to the task handler and checks what it leaves behind: stored task copies,
 * progress entries, the task's own list row, the shared "任务" entry and the stamps on the message
 * itself. Most tests call the handler directly with a message built by the fixture; the last two
 * go through the engine or the gateway, where grouping and fetching also take part. Ownership runs
 * through them all, as rows are written and deleted for the login member only.
 */
#include "TaskFixture.h"

#include "GatewayRequest.h"

#include <QDateTime>

namespace {

// A task as message content. tmRemind is "1" here, so a test sending voiceType 2 can tell whether
// the switch came from the message or from the task.
QJsonObject taskJson(const QString &tkId, const QString &title, const QString &cId = QStringLiteral("10002"))
{
    return QJsonObject{{"tkId", tkId}, {"title", title}, {"cId", cId}, {"prinId", "10001"}, {"coId", "20001"},
                       {"status", 1}, {"tmRemind", "1"}, {"cDate", "1700000000000"}, {"mid", "10002"}};
}

// The time lies 500 ms after the one in taskJson, so a list row that took its time from the entry
// differs from one still carrying the task's.
QJsonObject entryJson(const QString &tkId, const QString &rpId, const QString &text)
{
    return QJsonObject{{"tkId", tkId}, {"rpId", rpId}, {"mid", "10002"}, {"content", text}, {"cDate", "1700000000500"},
                       {"root", true}};
}

}  // namespace

TEST_F(TaskTest, OtherMessageTypesAreRefused)
{
    TaskMessageHandle handle;
    EXPECT_EQ(handle.moduleType(), 3);
    // The content is a valid task throughout, so only the type can cause the refusal. The numbers
    // are gaps between the types the handler takes, plus 601 from outside the range; a refused
    // message must stay unstamped.
    for (const int type : {711, 712, 713, 715, 717, 718, 719, 720, 721, 722, 723, 724, 728, 729, 730, 731, 732, 733, 735, 601}) {
        const auto m = taskMessage(type, taskJson("1", "x"));
        EXPECT_FALSE(handle.handle(m)) << type;
        EXPECT_EQ(m->updateType, 0) << type;
    }
}

TEST_F(TaskTest, ANewTaskIsStoredForTheLoginMemberAndListed)
{
    TaskMessageHandle handle;
    NotificationLog added(TaskMsgGroupData::kAddNotification);
    const auto m = taskMessage(704, taskJson("501", "新任务"), 3, 2);
    m->mid = QStringLiteral("10002");  // another member: he owns nothing here
    ASSERT_TRUE(handle.handle(m));
    EXPECT_EQ(m->updateType, 4);
    EXPECT_EQ(m->msgType, 3);
    EXPECT_EQ(m->belongId, QStringLiteral("501"));
    const auto rows = stored(QStringLiteral("501"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0]->temp);
    EXPECT_EQ(rows[0]->userMid(), kMid);
    // The message's voiceType 2 replaces the "1" in the task, because the message carries a
    // category; the quiet message further down has category 0 and keeps "1".
    EXPECT_EQ(rows[0]->tmRemind, QStringLiteral("2"));
    const auto listed = row(QStringLiteral("501"));
    ASSERT_TRUE(listed);
    // A new task shows the fixed published text in the list, not the message's own warn_content.
    EXPECT_EQ(listed->lastMessage, TaskModule::kPublishedText);
    EXPECT_EQ(listed->currentTime, QStringLiteral("1700000000000"));
    EXPECT_EQ(listed->title, QStringLiteral("新任务"));
    EXPECT_EQ(added.objects.size(), 1);
    ASSERT_TRUE(taskEntry());
    EXPECT_EQ(taskEntry()->title, QStringLiteral("任务"));
    EXPECT_EQ(taskEntry()->lastMessage, TaskModule::kPublishedText);

    // Without a category the switch stays as the task says.
    const auto quiet = taskMessage(704, taskJson("502", "静默"), 0, 2);
    ASSERT_TRUE(handle.handle(quiet));
    EXPECT_EQ(stored(QStringLiteral("502")).value(0)->tmRemind, QStringLiteral("1"));

    // Content that is no object: taken, stamped, nothing stored.
    const auto broken = received(QStringLiteral("704"), "900", QStringLiteral("[1]"));
    ASSERT_TRUE(handle.handle(broken));
    EXPECT_EQ(broken->msgType, 3);
    EXPECT_TRUE(broken->belongId.isEmpty());
    // Tasks 501 and 502; the broken message added none.
    EXPECT_EQ(db()->rowCount<TaskData>(), 2);
}

TEST_F(TaskTest, AChangeRewritesTheStoredCopiesOnly)
{
    // Stores a copy without any list row, so the row found after the change must have been made by
    // the change. With no stored copy a change makes no row, as task 1299 shows in the group test.
    auto single = RecordJson::decode<TaskData>(json(taskJson("601", "旧标题")));
    single->temp = true;
    ASSERT_TRUE(single->inserToStorage());
    TaskMessageHandle handle;
    auto changed = taskJson("601", "新标题");
    const auto m = taskMessage(705, changed, 3, 2);
    // The list row and the "任务" entry both repeat this alert, so it has to be set before the
    // message is handled.
    m->setAlert(QStringLiteral("李娜修改了任务"));
    ASSERT_TRUE(handle.handle(m));
    const auto rows = stored(QStringLiteral("601"));
    ASSERT_EQ(rows.size(), 1);  // no list row made
    EXPECT_EQ(rows[0]->title, QStringLiteral("新标题"));
    EXPECT_EQ(rows[0]->tmRemind, QStringLiteral("2"));
    EXPECT_EQ(m->msgType, 3);
    EXPECT_EQ(m->belongId, QStringLiteral("601"));
    EXPECT_EQ(m->alert(), QStringLiteral("李娜修改了任务"));
    const auto listed = row(QStringLiteral("601"));
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->lastMessage, QStringLiteral("李娜修改了任务"));
    EXPECT_EQ(listed->tmRemind, QStringLiteral("2"));
    EXPECT_EQ(taskEntry()->lastMessage, QStringLiteral("李娜修改了任务"));
    // Every change type is taken the same way.
    for (const int type : {707, 710, 714, 716, 725, 726, 727}) {
        const auto other = taskMessage(type, changed);
        EXPECT_TRUE(handle.handle(other)) << type;
        EXPECT_EQ(other->msgType, 3) << type;
    }
}

TEST_F(TaskTest, AProgressEntryIsStoredWithRepliesAndShownOnItsRow)
{
    TaskMessageHandle handle;
    ASSERT_TRUE(handle.handle(taskMessage(704, taskJson("701", "有进展"))));
    QJsonObject entry = entryJson("701", "801", "做完一半");
    // The reply names no task of its own, yet the count by tkId below expects two rows: it has to
    // be stored under its parent's task and for the login member.
    entry.insert("childReplys", QJsonArray{QJsonObject{{"rpId", "802"}, {"mid", "10003"}, {"content", "好"}}});
    entry.insert("atmans", QJsonArray{"10001"});
    const auto m = taskMessage(706, entry, 4, 1);
    ASSERT_TRUE(handle.handle(m));
    EXPECT_EQ(m->msgType, 4);
    EXPECT_TRUE(m->msgContentFromObject);
    EXPECT_EQ(m->belongId, QStringLiteral("701"));
    EXPECT_EQ(db()->rowCount<TaskProgressData>(QVRDBWhere(QStringLiteral("userMid=? and tkId=?"), {kMid, "701"})), 2);
    EXPECT_EQ(row(QStringLiteral("701"))->lastMessage, QStringLiteral("做完一半"));
    EXPECT_EQ(row(QStringLiteral("701"))->currentTime, QStringLiteral("1700000000500"));

    // A task nothing is stored of is fetched (729) and gets its row.
    const auto fresh = taskMessage(706, entryJson(kSales, "803", "新的进展"), 4);
    ASSERT_TRUE(handle.handle(fresh));
    // The task arrives through a request, so handle() has already returned true before the row
    // exists; hence the wait. The title can only come from the gateway, since the entry carries
    // none.
    ASSERT_TRUE(waitUntil([&] { return row(kSales) != nullptr; }));
    EXPECT_EQ(row(kSales)->title, QStringLiteral("整理季度销售报表"));
    EXPECT_EQ(row(kSales)->lastMessage, QStringLiteral("新的进展"));
    EXPECT_EQ(gateway.requests(729).size(), 1);
    ASSERT_EQ(stored(kSales).size(), 1);
    EXPECT_TRUE(stored(kSales).first()->temp);
}

TEST_F(TaskTest, ADeletedTaskLeavesTheListWithItsRowsButOnlyTheLoginMembers)
{
    TaskMessageHandle handle;
    const auto created = taskMessage(704, taskJson("901", "将删除"));
    ASSERT_TRUE(handle.handle(created));
    // Puts the creating message among the received ones, so the unread count of 0 at the end shows
    // that the deletion cleared it.
    keep(created);
    // Another member's copy of the task on this device stays.
    auto others = RecordJson::decode<TaskData>(json(taskJson("901", "别人的")));
    others->setUserMid(QStringLiteral("10002"));
    ASSERT_TRUE(others->inserToStorage());
    QList<QString> cancelled;
    taskModule->setCancelAlert([&](const std::shared_ptr<TaskData> &t) { cancelled.append(t->tkId); });
    NotificationLog deleted(TaskMsgGroupData::kDeleteNotification);

    const auto m = taskMessage(708, taskJson("901", "将删除"));
    ASSERT_TRUE(handle.handle(m));
    // The hook holds a reference to the local list while the module is shared between tests, so it
    // is removed before the list goes out of scope.
    taskModule->setCancelAlert(nullptr);
    // The message came in with category 3; a deletion restamps it as 30, whereas a new or changed
    // task ends up with 3.
    EXPECT_EQ(m->msgType, 30);
    EXPECT_TRUE(m->couldInterMsgCenter);
    EXPECT_FALSE(row(QStringLiteral("901")));
    const auto left = stored(QStringLiteral("901"));
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first()->userMid(), QStringLiteral("10002"));
    EXPECT_EQ(cancelled, QList<QString>{QStringLiteral("901")});
    // The notification carries the bare task id, because the row it refers to is already gone from
    // storage.
    EXPECT_EQ(deleted.objects, QList<QVariant>{QStringLiteral("901")});
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(TaskMsgGroupData::unreadWhere(QStringLiteral("901"))), 0);
    // The "任务" entry keeps its last text.
    EXPECT_EQ(taskEntry()->lastMessage, TaskModule::kPublishedText);
}

TEST_F(TaskTest, ADeletedEntryGoesOnlyFromTheLoginMembersRows)
{
    // The same entry stored for two members: a delete by rpId alone would take both, and the count
    // of 1 below would fail.
    for (const QString &owner : {kMid, QStringLiteral("10002")}) {
        auto entry = std::make_shared<TaskProgressData>();
        entry->rpId = QStringLiteral("1001");
        entry->tkId = QStringLiteral("55");
        entry->setUserMid(owner);
        ASSERT_TRUE(db()->insertToDB(entry));
    }
    TaskMessageHandle handle;
    const auto m = taskMessage(709, entryJson("55", "1001", ""), 7);
    ASSERT_TRUE(handle.handle(m));
    EXPECT_EQ(m->msgType, 7);  // kept as it came
    EXPECT_EQ(db()->rowCount<TaskProgressData>(QVRDBWhere(QStringLiteral("rpId=?"), {"1001"})), 1);
    // Deleting again finds nothing of the login member's, is still taken, and leaves the other
    // member's row in place.
    ASSERT_TRUE(handle.handle(taskMessage(709, entryJson("55", "1001", ""))));
    EXPECT_EQ(db()->rowCount<TaskProgressData>(QVRDBWhere(QStringLiteral("rpId=?"), {"1001"})), 1);
}

TEST_F(TaskTest, AnUrgeMakesTheRowWithItsText)
{
    TaskMessageHandle handle;
    // An urge names its task by bId instead of tkId and has no creation time, so the row's time
    // must come from the message's gmtCreate. The row's prinId is filled from mid, here 10002.
    const QJsonObject urge{{"bt", "25"}, {"bId", "1101"}, {"title", "被催的任务"}, {"mid", "10002"}, {"coId", "20001"}};
    const auto m = taskMessage(734, urge, 4, 2);
    m->warn_content = QStringLiteral("李娜催办了任务：被催的任务");
    m->gmtCreate = QStringLiteral("1700000009999");
    ASSERT_TRUE(handle.handle(m));
    EXPECT_EQ(m->updateType, 4);
    EXPECT_EQ(m->msgType, 4);
    // Sent as 2 above: an urge sets it back to 1.
    EXPECT_EQ(m->voiceType, 1);
    EXPECT_TRUE(m->msgContentFromObject);
    EXPECT_EQ(m->alert(), m->warn_content);
    EXPECT_EQ(m->belongId, QStringLiteral("1101"));
    EXPECT_EQ(m->userMid(), kMid);
    const auto listed = row(QStringLiteral("1101"));
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->title, QStringLiteral("被催的任务"));
    EXPECT_EQ(listed->lastMessage, m->warn_content);
    EXPECT_EQ(listed->currentTime, QStringLiteral("1700000009999"));
    EXPECT_EQ(listed->prinId, QStringLiteral("10002"));
    EXPECT_EQ(taskEntry()->lastMessage, m->warn_content);

    // Another kind of item: taken, nothing else.
    QJsonObject other = urge;
    other.insert("bt", "3");
    other.insert("bId", "1102");
    // Starts as true, so the check for false also fails if the callback is never called. The
    // direct call shows that the item was declined, while handle() still reports the message as
    // taken.
    bool answered = true;
    handle.receiveTaskShake(taskMessage(734, other), [&](bool ok) { answered = ok; });
    EXPECT_FALSE(answered);
    EXPECT_TRUE(handle.handle(taskMessage(734, other)));
    EXPECT_FALSE(row(QStringLiteral("1102")));
}

TEST_F(TaskTest, APulledGroupIsWrittenInOneTransactionAndSeesItsOwnRows)
{
    // One pull as the engine groups it: the new task, two progress entries
    // on it, a change and an urge.
    QJsonArray list;
    int sendNo = 5000;
    // The counter is raised in the first pair and read by the later ones; braced lists are
    // evaluated left to right, so one message shares one number. The seven messages get 5001 to
    // 5007, and the urge, added last, carries the text "第5007条".
    const auto add = [&](int btype, const QJsonObject &content, int category) {
        list.append(QJsonObject{{"send_no", QString::number(++sendNo)}, {"btype", QString::number(btype)},
                                {"content", json(content)}, {"warn_type", 1}, {"voiceType", 1},
                                {"warn_content", QStringLiteral("第%1条").arg(sendNo)}, {"msgType", category},
                                {"gmtCreate", QString::number(1700000000000LL + sendNo)}, {"coId", "20001"}});
    };
    add(704, taskJson("1201", "成批"), 3);
    add(704, taskJson("1202", "同批"), 3);
    add(706, entryJson("1201", "1301", "一"), 4);
    add(706, entryJson("1201", "1302", "二"), 4);
    QJsonObject changed = taskJson("1201", "成批");
    changed.insert("status", 2);
    add(705, changed, 3);
    add(705, taskJson("1299", "别处的任务"), 3);  // nothing stored of it: no row made
    add(734, QJsonObject{{"bt", "25"}, {"bId", "1201"}, {"title", "成批"}, {"mid", "10002"}, {"coId", "20001"}}, 4);
    NotificationLog entries(PelmoMsgGroupData::kAddNotification);
    NotificationLog rows(TaskMsgGroupData::kAddNotification);
    const QString acknowledged = engine()->handleMessages(
        *PelmoMsgReceiveModule::messagesFromList(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))));
    // All seven are acknowledged, including the change to task 1299 that stored nothing.
    EXPECT_EQ(acknowledged.split(QLatin1Char(',')).size(), 7);
    EXPECT_TRUE(stored(QStringLiteral("1299")).isEmpty());
    EXPECT_EQ(db()->rowCount<TaskMsgGroupData>(), 2);
    // One notice each for 1201 and 1202, although five messages touch 1201: the later ones must
    // find the row made earlier in the same group instead of adding another.
    EXPECT_EQ(rows.objects.size(), 2);
    EXPECT_EQ(entries.objects.size(), 1);  // made once, announced once stored
    EXPECT_EQ(db()->rowCount<TaskProgressData>(QVRDBWhere(QStringLiteral("tkId=?"), {"1201"})), 2);
    const auto single = stored(QStringLiteral("1201"));
    ASSERT_EQ(single.size(), 1);
    EXPECT_TRUE(single.first()->temp);
    // The task was created with status 1 and changed to 2 within the group, so the change has to
    // see a copy that was written only moments before.
    EXPECT_EQ(single.first()->status, 2);
    EXPECT_EQ(row("1201")->lastMessage, QStringLiteral("第5007条"));
    EXPECT_EQ(taskEntry()->lastMessage, QStringLiteral("第5007条"));
    // As stored, not only as the live objects hold it.
    const auto storedText = [](const char *sql) { return db()->executeScalarWithSQL(QString::fromLatin1(sql), {}, QString()); };
    EXPECT_EQ(storedText("select lastMessage from PelmoMsgGroupData where dataType=2"), QStringLiteral("第5007条"));
    EXPECT_EQ(storedText("select lastMessage from TaskMsgGroupData where tkId='1201'"), QStringLiteral("第5007条"));
    EXPECT_EQ(storedText("select count(*) from PelmoMsgGroupData where dataType=2"), QStringLiteral("1"));
    // Messages 5001, 5003, 5004, 5005 and 5007 belong to task 1201; 5002 and 5006 are about other
    // tasks.
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(TaskMsgGroupData::unreadWhere(QStringLiteral("1201"))), 5);
    // The row the list took is the one that changed.
    EXPECT_EQ(std::dynamic_pointer_cast<TaskMsgGroupData>(QVRJsonModel::modelFromValue(rows.objects[0]))->lastMessage,
              QStringLiteral("第5007条"));
}

TEST_F(TaskTest, ATaskRestoredByAColleagueShowsTheRestoreWithItsTime)
{
    // wangqiang deletes and then restores lina's task in the member's charge.
    pull(kMid);
    ASSERT_EQ(tasksGateway->apply({{"action", "delete"}, {"from", "10003"}, {"tkId", kSales}}).value("ret").toInt(), 0);
    // The deletion has to reach the client before the restore is sent; otherwise the row would
    // still be there and finding it later would prove nothing.
    pull(kMid);
    ASSERT_FALSE(row(kSales));
    // Taken after the deletion and before the restore, so a list time at or above it cannot come
    // from the task's creation.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    GatewayRequest r;
    r.itype = 737;
    r.pairs = {{"mid", "10003"}, {"mCoId", "20001"}, {"tkId", kSales}};
    // Calls the gateway's handler directly in the name of member 10003, so the login member learns
    // of the restore only through the next pull.
    ASSERT_EQ(QJsonDocument::fromJson(gateway.rawHandler(737)(r).body).object().value("ret").toInt(), 0);
    pull(kMid);
    ASSERT_TRUE(waitUntil([&] { return row(kSales) != nullptr; }, 10000));
    const QString restored = QStringLiteral("王强恢复了任务：%1").arg(serverTask(kSales).value("title").toString());
    EXPECT_EQ(row(kSales)->lastMessage, restored);
    ASSERT_TRUE(taskEntry());
    EXPECT_EQ(taskEntry()->lastMessage, restored);
    EXPECT_GE(taskEntry()->currentTime.toLongLong(), before) << "sorts by the restore, not the task's creation";
}
