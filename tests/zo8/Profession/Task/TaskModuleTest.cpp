/*
 * Drives taskModule through publish, edit, progress, delete and load calls and checks what each
 * leaves in the local tables, the gateway's request log and the members' inboxes. Two kinds of
 * local record matter: one row per task, read with row(), and one conversation entry shared by the
 * tasks, read with taskEntry(). Most tests change a task first and then check that the entry shows
 * the text of the right row. Calls that ask the server answer through callbacks, so those tests
 * pump events with waitUntil before they check anything.
 */
#include "TaskFixture.h"

namespace {

// Builds a task in memory only; a test that needs it in the table must insert it itself. The
// default creation time matters, because a new row takes its currentTime from cDate and the tests
// compare against it.
std::shared_ptr<TaskData> taskOf(const QString &tkId, const QString &cDate = QStringLiteral("1700000000000"))
{
    auto t = std::make_shared<TaskData>();
    t->tkId = tkId;
    t->title = QStringLiteral("任务") + tkId;
    t->cDate = cDate;
    t->setCoId(QStringLiteral("20001"));
    return t;
}

// Leaves rpId and root unset, since these tests look only at what the entry's text and time do to
// the task's row.
std::shared_ptr<TaskProgressData> entryOf(const QString &tkId, const QString &text, const QString &cDate)
{
    auto p = std::make_shared<TaskProgressData>();
    p->tkId = tkId;
    p->content = text;
    p->cDate = cDate;
    return p;
}

}  // namespace

TEST_F(TaskTest, PublishingAndEditingKeepTheRowAndTheEntry)
{
    taskModule->taskHavePublish(taskOf("11"));
    const auto eleven = row("11");
    ASSERT_TRUE(eleven);
    eleven->lastMessage = QStringLiteral("较新的事");
    // The changed text has to be in the table before the second publish, so that the check shows
    // the stored row surviving and not just this object.
    eleven->updateToStorage();
    // Published again: the row stays, the entry follows the row.
    taskModule->taskHavePublish(taskOf("11", "1800000000000"));
    EXPECT_EQ(row("11")->lastMessage, QStringLiteral("较新的事"));
    // The second publish carried 1800000000000, yet the row keeps the time of the first one:
    // publishing an already known task does not move it.
    EXPECT_EQ(row("11")->currentTime, QStringLiteral("1700000000000"));
    EXPECT_EQ(taskEntry()->lastMessage, QStringLiteral("较新的事"));

    // Edited without a row: made with the edit text and creation time.
    taskModule->taskHaveEdit(taskOf("12", "1700000000123"));
    EXPECT_EQ(row("12")->lastMessage, TaskModule::kEditedText);
    EXPECT_EQ(row("12")->currentTime, QStringLiteral("1700000000123"));
    EXPECT_EQ(row("12")->userMid(), kMid);
    EXPECT_EQ(taskEntry()->lastMessage, TaskModule::kEditedText);
    // Tasks 11 and 12 each have a row of their own but share one conversation entry, so the count
    // stays at 1.
    EXPECT_EQ(db()->rowCount<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("dataType=?"), {2})), 1);
}

TEST_F(TaskTest, ProgressUpdatesTheRowAndKeepsAnEmptySwitch)
{
    taskModule->taskHavePublish(taskOf("21"));
    const auto twentyOne = row("21");
    twentyOne->tmRemind = QStringLiteral("2");
    twentyOne->updateToStorage();
    // An empty QString as the last argument means no change to tmRemind, so the stored 2 survives.
    // The call further down passes 1 and does replace it.
    taskModule->taskProgressHavePublish(entryOf("21", "第一步", "1700000001000"), QString());
    EXPECT_EQ(row("21")->lastMessage, QStringLiteral("第一步"));
    EXPECT_EQ(row("21")->currentTime, QStringLiteral("1700000001000"));
    EXPECT_EQ(row("21")->tmRemind, QStringLiteral("2"));
    EXPECT_EQ(taskEntry()->lastMessage, QStringLiteral("第一步"));
    EXPECT_EQ(taskEntry()->currentTime, QStringLiteral("1700000001000"));
    taskModule->taskProgressHavePublish(entryOf("21", "第二步", "1700000002000"), QStringLiteral("1"));
    EXPECT_EQ(row("21")->tmRemind, QStringLiteral("1"));

    // A stored single-task row is used instead of a request.
    auto single = taskOf("22");
    // With temp set the record is the single-task one, which is looked up when a progress entry
    // arrives for a task that has no row yet. The row's title, 任务22, can only come from it, as the
    // entry carries no title.
    single->temp = true;
    ASSERT_TRUE(single->inserToStorage());
    taskModule->taskProgressHavePublish(entryOf("22", "开始", "1700000003000"), QStringLiteral("2"));
    EXPECT_EQ(row("22")->title, QStringLiteral("任务22"));
    EXPECT_EQ(row("22")->tmRemind, QStringLiteral("2"));
    EXPECT_TRUE(gateway.requests(729).isEmpty());

    // Nothing stored and the server refuses: no row.
    auto unknown = entryOf("7000000099", "无", "1700000004000");
    taskModule->taskProgressHavePublish(unknown, QString());
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(729).size() == 1; }));
    // The condition is never true, so this simply keeps events running for 300 ms. A row made late
    // from the refused answer would have time to appear before the check below.
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(row("7000000099"));
}

TEST_F(TaskTest, DeletingATaskOnTheServerThenLocally)
{
    // The login member created the meeting task.
    auto meeting = RecordJson::decode<TaskData>(serverTask(kMeeting).toVariantMap());
    ASSERT_TRUE(meeting);
    meeting->temp = true;
    ASSERT_TRUE(meeting->inserToStorage());
    taskModule->taskHavePublish(meeting);
    QList<QString> cancelled;
    taskModule->setCancelAlert([&](const std::shared_ptr<TaskData> &t) { cancelled.append(t->tkId); });
    // The inbox may already hold messages, so the later check compares against this count and not
    // against zero.
    const qsizetype waiting = inbox->inbox(kMid).size();
    int answers = 0;
    bool ok = false;
    // The answer arrives later. The counter tells that it came at all, and ok starts as the
    // opposite of the expected result so that an untouched value cannot pass.
    taskModule->deleteTask(meeting, [&](bool done, const QVRResponsePtr &) { ++answers, ok = done; });
    ASSERT_TRUE(waitUntil([&] { return answers > 0; }));
    // The alert callback holds a reference to the local list, so it has to be taken off the module
    // before the test returns.
    taskModule->setCancelAlert(nullptr);
    EXPECT_TRUE(ok);
    EXPECT_EQ(gateway.requests(707).last().value("mCoId"), kCoId);
    // Both local traces go: the stored single-task record here and the list row below.
    EXPECT_TRUE(stored(kMeeting).isEmpty());
    EXPECT_FALSE(row(kMeeting));
    EXPECT_EQ(cancelled, QList<QString>{kMeeting});
    EXPECT_TRUE(serverTask(kMeeting).isEmpty());
    // The others concerned hear of it.
    EXPECT_EQ(inbox->inbox(QStringLiteral("10003")).size(), 1);
    EXPECT_EQ(inbox->inbox(QStringLiteral("10002")).size(), 1);
    // The member who deletes gets no message about it, so his inbox keeps its size while the two
    // others gain one each.
    EXPECT_EQ(inbox->inbox(kMid).size(), waiting);

    // A refused delete changes nothing here.
    auto gone = taskOf(kMeeting);
    taskModule->taskHavePublish(gone);
    answers = 0;
    taskModule->deleteTask(gone, [&](bool done, const QVRResponsePtr &) { ++answers, ok = done; });
    ASSERT_TRUE(waitUntil([&] { return answers > 0; }));
    EXPECT_FALSE(ok);
    EXPECT_TRUE(row(kMeeting));
}

TEST_F(TaskTest, AForgedDeleteFromAPlainMemberWhoDidNotCreateTheTaskIsRefused)
{
    // lina (role 1) did not create the meeting task (zhangwei did).
    loginAs(kFriend, kFriendKey);
    auto meeting = RecordJson::decode<TaskData>(serverTask(kMeeting).toVariantMap());
    int answers = 0;
    bool ok = true;
    taskModule->deleteTask(meeting, [&](bool done, const QVRResponsePtr &) { ++answers, ok = done; });
    ASSERT_TRUE(waitUntil([&] { return answers > 0; }));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(serverTask(kMeeting).isEmpty());
    EXPECT_TRUE(inbox->inbox(QStringLiteral("10003")).isEmpty());
    // Malformed and unknown ids are refused as well.
    for (const QString &id : {QStringLiteral("abc"), QStringLiteral("-4"), QStringLiteral("7000000999")}) {
        // Goes to the gateway directly with kMid, who may delete the meeting task as shown below,
        // so it is the id that causes each refusal and not the sender.
        const QJsonObject answer = tasksGateway->apply(QJsonObject{{"action", "delete"}, {"from", kMid}, {"tkId", id}});
        EXPECT_LT(answer.value("ret").toInt(), 0) << qPrintable(id);
    }
    // The creator may.
    EXPECT_EQ(tasksGateway->apply(QJsonObject{{"action", "delete"}, {"from", kMid}, {"tkId", kMeeting}}).value("ret").toInt(), 0);
}

TEST_F(TaskTest, LeavingTheConversationListReadsTheTasksMessages)
{
    TaskMessageHandle handle;
    QJsonObject content{{"tkId", "31"}, {"title", "t"}, {"cId", "10002"}, {"prinId", "10001"}, {"cDate", "1700000000000"}};
    const auto created = taskMessage(704, content);
    ASSERT_TRUE(handle.handle(created));
    keep(created);
    const auto other = taskMessage(704, QJsonObject{{"tkId", "32"}, {"title", "u"}});
    ASSERT_TRUE(handle.handle(other));
    keep(other);
    // Only the messages of task 31 are marked read; the message of 32 stays unread, its row stays,
    // and the conversation entry now shows the text of that remaining row.
    taskModule->deleteTaskForTalkList(QStringLiteral("31"));
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(TaskMsgGroupData::unreadWhere(QStringLiteral("31"))), 0);
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(TaskMsgGroupData::unreadWhere(QStringLiteral("32"))), 1);
    EXPECT_FALSE(row("31"));
    EXPECT_TRUE(row("32"));
    EXPECT_EQ(taskEntry()->lastMessage, TaskModule::kPublishedText);
}

TEST_F(TaskTest, TheNewestProgressEntryOfATask)
{
    std::shared_ptr<TaskProgressData> newest;
    bool answered = false;
    taskModule->loadLastTaskProgressFromServer(kSales, [&](const std::shared_ptr<TaskProgressData> &e) {
        answered = true;
        newest = e;
    });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->content, QStringLiteral("华北区数据已补充"));
    // One entry is enough for the newest, so the request asks for a page of 1.
    EXPECT_EQ(gateway.requests(703).last().value("size"), QStringLiteral("1"));

    // Both variables are used again. newest still holds the entry of the first task, so the null
    // check at the end passes only if the callback really delivers a null.
    answered = false;
    taskModule->loadLastTaskProgressFromServer(kMeeting, [&](const std::shared_ptr<TaskProgressData> &e) {
        answered = true;
        newest = e;
    });
    ASSERT_TRUE(waitUntil([&] { return answered; }));
    EXPECT_FALSE(newest);
}

TEST_F(TaskTest, TheRowsAListTookFromTheNotificationsAreTheOnesChanged)
{
    // The logs must exist before the publish, because the notifications are posted during that
    // call and are counted straight after it.
    NotificationLog entries(PelmoMsgGroupData::kAddNotification);
    NotificationLog rows(TaskMsgGroupData::kAddNotification);
    taskModule->taskHavePublish(taskOf("81"));
    ASSERT_EQ(entries.objects.size(), 1);
    ASSERT_EQ(rows.objects.size(), 1);
    // What the conversation list and the task list hold from now on.
    const auto heldEntry = std::dynamic_pointer_cast<PelmoMsgGroupData>(QVRJsonModel::modelFromValue(entries.objects[0]));
    const auto heldRow = std::dynamic_pointer_cast<TaskMsgGroupData>(QVRJsonModel::modelFromValue(rows.objects[0]));
    // No reload happens between this call and the checks. The module has to change the very
    // objects it handed out, or an open list would go on showing the old text.
    taskModule->taskProgressHavePublish(entryOf("81", "后来的事", "1700000005000"), QString());
    EXPECT_EQ(heldEntry->lastMessage, QStringLiteral("后来的事"));
    EXPECT_EQ(heldRow->lastMessage, QStringLiteral("后来的事"));
    EXPECT_TRUE(heldRow->shouldCalculateAgain);
}
