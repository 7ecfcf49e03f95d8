/*
 * Checks the task records on their own: how keys are built, which fields reach the table, and what
 * texts, rights and sources are derived from raw fields. Records are filled by hand or decoded
 * from JSON, and where storage matters they are inserted and read back through db(), so the checks
 * see the stored values and not the object that was written. Several derived values also depend on
 * the login member, his role and the known contacts, which come from the fixture. Most cases are
 * tables of input and expected output, so a new rule usually needs just another line in a table.
 */
#include "TaskFixture.h"

#include "component/text/TextTitleParserContext.h"

#include <QDateTime>

namespace {

// The owner is set explicitly because it is the first part of the key, and temp because it is the
// last: owner m1, id 88 and temp true give m1+88+1.
std::shared_ptr<TaskData> task(const QString &owner, const QString &tkId, bool temp)
{
    auto t = std::make_shared<TaskData>();
    t->setUserMid(owner);
    t->tkId = tkId;
    t->temp = temp;
    return t;
}

// Builds the JSON text a record keeps in its files field. The type is written as a string, and the
// url doubles as the name, so a test can recognise a file by either.
QString filesJson(const QList<QPair<int, QString>> &files)
{
    QJsonArray array;
    for (const auto &[type, url] : files)
        array.append(QJsonObject{{"type", QString::number(type)}, {"url", url}, {"name", url}});
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

}  // namespace

TEST_F(TaskTest, KeysOfTheTaskRecords)
{
    auto progress = std::make_shared<TaskProgressData>();
    progress->setUserMid(QStringLiteral("m1"));
    progress->rpId = QStringLiteral("5");
    auto alert = std::make_shared<TaskAlertData>();
    alert->setUserMid(QStringLiteral("m1"));
    alert->tkId = QStringLiteral("88");
    auto nameless = std::make_shared<TaskData>();
    nameless->setUserMid(QStringLiteral("m1"));
    // A part without a value is left out along with its plus sign: the task without an id gives
    // m1+0 and not m1++0. Only tasks carry the trailing temp flag; progress entries and reminders
    // end with their id.
    const QList<QPair<std::shared_ptr<BaseData>, QString>> cases{
        {task("m1", "88", false), "m1+88+0"}, {task("m1", "88", true), "m1+88+1"}, {nameless, "m1+0"},
        {progress, "m1+5"},                   {alert, "m1+88"},
    };
    for (const auto &[record, key] : cases)
        EXPECT_EQ(record->primaryKeyValue(), key) << qPrintable(record->className());

    // The list row and the single-task row live side by side.
    ASSERT_TRUE(task(kMid, "88", false)->inserToStorage());
    // The flag makes the two keys differ, so the second insert adds a record and does not replace
    // the first.
    ASSERT_TRUE(task(kMid, "88", true)->inserToStorage());
    EXPECT_EQ(stored(QStringLiteral("88")).size(), 2);

    // A cleared key is computed again.
    auto t = task("m1", "88", false);
    EXPECT_EQ(t->primaryKeyValue(), QStringLiteral("m1+88+0"));
    t->temp = true;
    t->setPrimaryKey(QString());
    EXPECT_EQ(t->primaryKeyValue(), QStringLiteral("m1+88+1"));
}

TEST_F(TaskTest, DisplayFlagsNeverReachTheTableNorACopy)
{
    auto t = task(kMid, "90", false);
    t->isRootShow = true;
    t->hasChild = true;
    t->bType = 4;
    t->title = QStringLiteral("标题");
    ASSERT_TRUE(t->inserToStorage());
    // Read from the table again, since the object t still has its flags set and would prove
    // nothing.
    const auto back = stored(QStringLiteral("90")).value(0);
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->isRootShow);
    EXPECT_FALSE(back->hasChild);
    EXPECT_EQ(back->title, QStringLiteral("标题"));

    TaskData copy;
    // Copying takes the stored fields such as the title but leaves the display flags and bType at
    // their defaults.
    copy.copyData(*t);
    EXPECT_FALSE(copy.isRootShow);
    EXPECT_FALSE(copy.hasChild);
    EXPECT_EQ(copy.bType, 0);
    EXPECT_EQ(copy.title, QStringLiteral("标题"));
}

TEST_F(TaskTest, DerivedValuesOfATask)
{
    TaskData t;
    // The two voice files stand around a picture, and the expected answer is v2.amr, so the last
    // voice file counts, whatever comes before it.
    t.files = filesJson({{2, "v1.amr"}, {1, "p.jpg"}, {2, "v2.amr"}});
    EXPECT_EQ(t.voiceKeyFilesDescription(), QStringLiteral("v2.amr"));
    EXPECT_EQ(t.displayFiles().size(), 3);
    t.files = filesJson({{1, "p.jpg"}});
    // Without a voice file the result is a null string, which callers can tell from an empty one.
    EXPECT_TRUE(t.voiceKeyFilesDescription().isNull());
    t.files.clear();
    EXPECT_TRUE(t.displayFiles().isEmpty());

    // Of the values tried only 2 is urgent; the others, 3 included, read as ordinary.
    for (const qint64 type : {0, 1, 3})
        EXPECT_EQ(TaskData::urgencyName(type), QStringLiteral("普通任务")) << type;
    EXPECT_EQ(TaskData::urgencyName(2), QStringLiteral("紧急任务"));
    // The numbers do not follow the order of the steps: 7 is the accepted state, and 4 has no name
    // and gives an empty text.
    const QList<QPair<qint64, QString>> statuses{{1, "待接收"}, {2, "待完成"}, {3, "待验收"}, {7, "已验收"}, {4, ""}};
    for (const auto &[status, name] : statuses)
        EXPECT_EQ(TaskData::statusName(status), name) << status;
    const QList<QPair<quint64, QString>> visibility{{1, "所有同事可见"}, {2, "任务成员可见"}, {3, "项目成员可见"}, {0, ""}, {9, ""}};
    for (const auto &[value, name] : visibility)
        EXPECT_EQ(TaskEnum::getTaskVisual(value), name) << value;

    t.tkId = QStringLiteral("41");
    t.mdId = QStringLiteral("10002");
    EXPECT_EQ(t.displayMainKey(), QStringLiteral("41"));
    EXPECT_TRUE(t.displayChildKey().isNull());
    EXPECT_EQ(t.msgMid(), QStringLiteral("10002"));
    EXPECT_EQ(t.remotePrimarykey(), QStringLiteral("41"));
    EXPECT_TRUE(t.isParticipant());
}

TEST_F(TaskTest, EditRightsAndOrigins)
{
    struct Case {
        QString cId, prinId;
        int role;
        bool edit;
    };
    // Role 1 may edit as creator or as principal, but not when both are someone else. For a
    // stranger to the task, role 3 is enough and role 2 is not.
    const QList<Case> cases{{kMid, "10002", 1, true}, {"10002", kMid, 1, true}, {"10002", "10003", 1, false},
                            {"10002", "10003", 2, false}, {"10002", "10003", 3, true}};
    for (const Case &c : cases) {
        // The role belongs to the shared contacts of the fixture and couldEdit looks it up, so it
        // has to be set before each case is asked.
        contacts->role = c.role;
        TaskData t;
        t.cId = c.cId;
        t.prinId = c.prinId;
        EXPECT_EQ(t.couldEdit(), c.edit) << qPrintable(c.cId) << " " << qPrintable(c.prinId) << " " << c.role;
    }

    TaskData t;
    t.originType = 1;
    // Valid JSON but an array, not an object, so no source is made from it even though the type is
    // a known one.
    t.originObject = QStringLiteral("[1,2]");
    EXPECT_FALSE(t.taskSource());
    t.originObject = QStringLiteral("{\"fmMid\":\"10001\",\"toMid\":\"10002\",\"sendNo\":\"77\"}");
    const auto chat = std::dynamic_pointer_cast<TaskSourceFromChat>(t.taskSource());
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->sendNo, QStringLiteral("77"));
    EXPECT_EQ(t.getTaskSourceName(), QStringLiteral("聊天"));
    // The same task object is given another type and text. The source must follow the current
    // fields, so a result remembered from the chat case would fail here.
    t.originType = 2;
    t.originObject = QStringLiteral("{\"dId\":\"30001\",\"rpId\":\"9\"}");
    const auto discuss = std::dynamic_pointer_cast<TaskSourceFromDiscuss>(t.taskSource());
    ASSERT_TRUE(discuss);
    EXPECT_EQ(discuss->dId, QStringLiteral("30001"));
    EXPECT_EQ(t.getTaskSourceName(), QStringLiteral("微会议"));
    // The origin text is still there; with type 0 it is not read, and there is neither a source
    // nor a name.
    t.originType = 0;
    EXPECT_FALSE(t.taskSource());
    EXPECT_TRUE(t.getTaskSourceName().isNull());
}

TEST_F(TaskTest, RemindersAreReadByTaskIdAndDescribed)
{
    auto alert = std::make_shared<TaskAlertData>();
    alert->tkId = QStringLiteral("88");
    alert->rmType = TaskAlertData::Daily;
    // Another member's reminder of the same task is not ours.
    auto other = std::make_shared<TaskAlertData>();
    // The other reminder uses a different task id, so the lookup for 89 below can fail only
    // because of its owner. The first one has no owner set and is found as the login member's.
    other->setUserMid(QStringLiteral("10002"));
    other->tkId = QStringLiteral("89");
    ASSERT_TRUE(alert->inserToStorage());
    ASSERT_TRUE(other->inserToStorage());
    TaskData t;
    t.tkId = QStringLiteral("088");  // read as a number
    ASSERT_TRUE(t.alertSetting());
    EXPECT_EQ(t.alertSetting()->rmType, TaskAlertData::Daily);
    t.tkId = QStringLiteral("89");
    EXPECT_FALSE(t.alertSetting());

    // 2024-01-01 was a Monday, 2024-01-07 a Sunday.
    const auto at = [](int y, int m, int d, int h, int min) {
        // Built in local time, as are the described texts, so the expected hours hold in whatever
        // time zone the test runs.
        return QString::number(QDateTime(QDate(y, m, d), QTime(h, min)).toMSecsSinceEpoch());
    };
    struct Case {
        int type;
        QString date, text;
    };
    // The weekday counts from Sunday as 1, so the Monday gives 每周2 and the Sunday 每周1. Type 7 says
    // that there is no reminder and leaves the time out, and the unknown type 0 gives an empty
    // text.
    const QList<Case> cases{{7, at(2024, 1, 1, 9, 5), "不提醒"},
                            {1, at(2024, 1, 1, 9, 5), "2024-01-01 09:05 提醒"},
                            {2, at(2024, 1, 1, 9, 5), "每天 09:05 提醒"},
                            {3, at(2024, 1, 1, 18, 30), "工作日 18:30 提醒"},
                            {4, at(2024, 1, 1, 9, 5), "每周2 09:05 提醒"},
                            {4, at(2024, 1, 7, 9, 5), "每周1 09:05 提醒"},
                            {5, at(2024, 3, 15, 8, 0), "每月15日 08:00 提醒"},
                            {6, at(2024, 3, 15, 8, 0), "每年3月15日 08:00 提醒"},
                            {0, at(2024, 3, 15, 8, 0), ""}};
    for (const Case &c : cases) {
        TaskAlertData a;
        a.rmType = c.type;
        a.rmDate = c.date;
        EXPECT_EQ(a.alertDescription(), c.text) << c.type;
    }
}

TEST_F(TaskTest, ProgressEntriesAreStoredWithTheirReplies)
{
    // The first reply names another task and parent, and the second names neither. Both must end
    // up with task 55 and parent 701, taken from the root entry that carries them.
    const QJsonArray replies{QJsonObject{{"rpId", "702"}, {"mid", "10003"}, {"content", "一"}, {"tkId", "999"}, {"prId", "0"}},
                             QJsonObject{{"rpId", "703"}, {"mid", "10002"}, {"content", "二"}}};
    // The replies travel as JSON text inside the JSON, while atmans is a real array and is stored
    // as its compact text.
    const QJsonObject rootJson{{"rpId", "701"}, {"tkId", "55"}, {"mid", "10002"}, {"content", "进展"}, {"root", true},
                               {"childReplys", QString::fromUtf8(QJsonDocument(replies).toJson(QJsonDocument::Compact))},
                               {"atmans", QJsonArray{"10001"}}};
    auto root = RecordJson::decode<TaskProgressData>(json(rootJson));
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->inserToStorage());
    // Sorting by rpId fixes the positions: 701, the root, comes first, then its replies 702 and
    // 703. One insert of the root has written all three.
    const auto rows = db()->search<TaskProgressData>(QVRDBWhere(QStringLiteral("userMid=?"), {kMid}), QStringLiteral("rpId"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(rows[0]->root);
    EXPECT_EQ(rows[0]->atmans, QStringLiteral("[\"10001\"]"));
    for (const int i : {1, 2}) {
        EXPECT_FALSE(rows[i]->root);
        EXPECT_EQ(rows[i]->tkId, QStringLiteral("55"));
        EXPECT_EQ(rows[i]->prId, QStringLiteral("701"));
    }
    // After the insert the replies are also available on the root object itself, without another
    // query.
    ASSERT_TRUE(root->replys);
    EXPECT_EQ(root->replys->size(), 2);

    // A reply stored alone keeps its own ids; text mentions stay as they are.
    auto reply = std::make_shared<TaskProgressData>();
    // The counterpart to the case above: inserted directly, a reply has no root to take ids from,
    // so the 56 and 700 set here must come back unchanged.
    reply->rpId = QStringLiteral("710");
    reply->tkId = QStringLiteral("56");
    reply->prId = QStringLiteral("700");
    reply->atmans = QStringLiteral("10002,10003");
    EXPECT_TRUE(reply->inserToStorage());
    const auto back = db()->searchSingle<TaskProgressData>(QVRDBWhere(QStringLiteral("rpId=?"), {"710"}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tkId, QStringLiteral("56"));
    EXPECT_EQ(back->prId, QStringLiteral("700"));
    EXPECT_EQ(back->atmans, QStringLiteral("10002,10003"));
    // No owner was set on this reply, so it is the insert that put it under the login member.
    EXPECT_EQ(back->userMid(), kMid);

    back->setIsOpen(false);
    EXPECT_TRUE(back->isOpen());

    // A reply's title context names its author and the member replied to.
    back->mid = QStringLiteral("10002");
    back->up_mid = QStringLiteral("10003");
    const auto context = TextTitleParserContext::fromVariant(back->context());
    ASSERT_TRUE(context);
    ASSERT_TRUE(context->from && context->to);
    EXPECT_EQ(context->from->displayName, QStringLiteral("李娜"));
    EXPECT_EQ(context->to->displayName, QStringLiteral("王强"));
    // The root entry has no member it replies to, so there is no context at all, not one with
    // empty names.
    EXPECT_FALSE(rows[0]->context().isValid());
}

TEST_F(TaskTest, OneLineTextsOfProgressEntries)
{
    struct Case {
        QString content, files, upMid, text;
    };
    // Text goes before files. Without text the file type picks the label, and a known member
    // replied to is put in front of it. The unknown 99999 adds no name, and an unknown file type
    // or no file leaves the line empty.
    const QList<Case> cases{
        {"看这里", filesJson({{1, "p.jpg"}}), "", "看这里"},
        {"", filesJson({{2, "v.amr"}}), "10002", "李娜:[语音]"},
        {"", filesJson({{2, "v.amr"}}), "", "[语音]"},
        {"", filesJson({{1, "p.jpg"}}), "", "[图片]"},
        {"", filesJson({{3, "m.mp4"}}), "", "[视频]"},
        {"", filesJson({{4, "f.pdf"}}), "99999", "[文件]"},
        {"", filesJson({{9, "x"}}), "", ""},
        {"", "", "", ""},
    };
    for (const Case &c : cases) {
        TaskProgressData p;
        p.content = c.content;
        p.files = c.files;
        p.up_mid = c.upMid;
        EXPECT_EQ(p.contentDescription(), c.text) << qPrintable(c.files);
    }
}

TEST_F(TaskTest, SavedTextKeysOfProgressReplies)
{
    const TaskProgressStorageKeyModel first(QStringLiteral("55"), QStringLiteral("701"));
    const TaskProgressStorageKeyModel second(QStringLiteral("55"), QStringLiteral("702"));
    const TaskProgressStorageKeyModel fresh(QStringLiteral("55"), QString());
    // The task id and the reply id are the last two parts, 55 and 701 here; everything before them
    // is the same for replies saved by the same member.
    EXPECT_EQ(first.formatKey(), kMid + QStringLiteral("+(null)+7+0+0+55+701"));
    // Cutting off the last part leaves the same start for two replies of one task, so that start
    // can be used to find all saved texts of the task.
    EXPECT_EQ(first.formatKey().section(QLatin1Char('+'), 0, -2), second.formatKey().section(QLatin1Char('+'), 0, -2));
    EXPECT_NE(first.formatKey(), second.formatKey());
    // A new entry that answers nobody has an empty id, and its saved text must not land under the
    // key of a reply.
    EXPECT_NE(fresh.formatKey(), first.formatKey());
}
