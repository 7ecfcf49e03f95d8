/*
 * Checks the rule editing helpers directly, with no editor screen: how work days are worded, what
 * a save refuses, which fields it sends, and how received targets become people and departments.
 * The first tests build a rule or a list of weekday entries, change something and compare the
 * answer. In the field test the same rule goes through two saves, the second with people and
 * departments in place of all staff. The last test needs the shared fixture for its company id and
 * converts the targets in place before reading them back.
 */
#include "AttendRulesFixture.h"

#include "Profession/Attendance/Model/AttendWorkdayData.h"
#include "Profession/Attendance/Rules/AttendRuleEditing.h"

#include <QJsonDocument>

namespace {

// Each entry goes in as the base pointer QVRJsonModelPtr, because a QVariant remembers the exact
// type it was given and a reader asking for the base type would not find a shared_ptr to the
// derived one. The order of days is kept, so {5, 1} stays unsorted for the helpers to deal with.
QVariantList weekdays(const QList<int> &days)
{
    QVariantList out;
    for (int day : days) {
        auto entry = std::make_shared<AttendWorkdayData>();
        entry->date = day;
        entry->customTime = 2;
        out << QVariant::fromValue(QVRJsonModelPtr(entry));
    }
    return out;
}

// Passes the save checks as it stands for one shift: it has a name, it covers all staff and so
// needs no members, and 09:00 to 18:00 is nine hours. A case can then break one thing and know
// what caused the message.
AttendanceRuleData validRule()
{
    AttendanceRuleData rule;
    rule.rName = QStringLiteral("总部");
    rule.isAllAttendanceMans = true;
    rule.onTime = QStringLiteral("09:00");
    rule.offTime = QStringLiteral("18:00");
    rule.deviation = QStringLiteral("500");
    return rule;
}

}  // namespace

TEST(AttendRuleEditingTest, WorkdayWording)
{
    struct Case {
        QList<int> days;
        bool customDays;
        // The two wordings differ for an empty list alone: creatDesc has nothing else to go by and
        // calls it custom, while leavingDesc uses customDays to tell custom days from none chosen.
        QString stored;
        QString leaving;
    };
    // Both Monday to Friday and {1, 2, 3, 4, 6} hold five days, so a count is not enough to pick
    // the range wording. {5, 1} must come out as 一,五, in weekday order.
    const QList<Case> cases = {
        {{1, 2, 3, 4, 5}, false, "周一至周五", "周一至周五"},
        {{5, 1}, false, "每周一,五", "每周一,五"},
        {{6, 7}, false, "每周六,日", "每周六,日"},
        {{1, 2, 3, 4, 6}, false, "每周一,二,三,四,六", "每周一,二,三,四,六"},
        {{1, 2, 3, 4, 5, 6, 7}, false, "每天", "每天"},
        {{}, false, "自定义工作日", "未选择工作日"},
        {{}, true, "自定义工作日", "自定义工作日"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(AttendRuleEditing::creatDesc(weekdays(c.days)), c.stored);
        EXPECT_EQ(AttendRuleEditing::leavingDesc(weekdays(c.days), c.customDays), c.leaving);
    }
    const QVariantList sorted = AttendRuleEditing::sortDateList(weekdays({5, 1, 3}));
    ASSERT_EQ(sorted.size(), 3);
    EXPECT_EQ(AttendWorkdayData::fromEntry(sorted.first())->date, 1);
    EXPECT_EQ(AttendWorkdayData::fromEntry(sorted.last())->date, 5);
}

TEST(AttendRuleEditingTest, SaveChecksInOrder)
{
    // An empty message means the save may go on. The alert flag goes with missing input, a name or
    // targets; a value that is out of bounds gives its message with the flag off.
    struct Case {
        const char *what;
        std::function<void(AttendanceRuleData &)> change;
        qint64 attendType;
        QString message;
        bool alert;
    };
    // Hours run past 24 for the next day, so 22:00 to 30:00 is a shift of eight hours. With the on
    // time at 09:00, 33:00 is exactly 24 hours and passes, while 33:01 is a minute too long.
    const QList<Case> cases = {
        {"valid", [](AttendanceRuleData &) {}, 1, "", false},
        {"no name", [](AttendanceRuleData &r) { r.rName.clear(); }, 1, "请输入规则名称", true},
        {"50 characters", [](AttendanceRuleData &r) { r.rName = QString(50, QLatin1Char('a')); }, 1, "", false},
        {"51 characters", [](AttendanceRuleData &r) { r.rName = QString(51, QLatin1Char('a')); }, 1,
         "名称请不要超过50字", false},
        {"nobody", [](AttendanceRuleData &r) { r.isAllAttendanceMans = false; }, 1, "未选择考勤对象", true},
        {"night shift", [](AttendanceRuleData &r) { r.onTime = "22:00"; r.offTime = "30:00"; }, 1, "", false},
        {"25 hours", [](AttendanceRuleData &r) { r.offTime = "34:00"; }, 1, "上下班时间间隔不要超过24小时", false},
        {"24 hours", [](AttendanceRuleData &r) { r.offTime = "33:00"; }, 1, "", false},
        {"24 hours and a minute", [](AttendanceRuleData &r) { r.offTime = "33:01"; }, 1,
         "上下班时间间隔不要超过24小时", false},
        {"off before on", [](AttendanceRuleData &r) { r.offTime = "08:59"; }, 1, "请正确设置上下班时间", false},
        {"noon break of no length",
         [](AttendanceRuleData &r) {
             // The noon times belong to attendType 2, two shifts. The second shift has to start
             // later than the first one ends, so equal times are refused.
             r.offTimeNoon = "12:00";
             r.onTimeNoon = "12:00";
         },
         2, "请正确设置上下班时间", false},
        {"two shifts",
         [](AttendanceRuleData &r) {
             r.offTimeNoon = "11:30";
             r.onTimeNoon = "13:30";
         },
         2, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new rule for each case, so that one change does not carry over into the next.
        AttendanceRuleData rule = validRule();
        c.change(rule);
        const auto check = AttendRuleEditing::checkSave(rule, c.attendType);
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.alert, c.alert);
    }
}

TEST(AttendRuleEditingTest, SaveFields)
{
    AttendanceRuleData rule = validRule();
    rule.rId = QStringLiteral("5001");
    rule.dateList = weekdays({1, 2});
    rule.locusList = {QVariantMap{{"adName", QStringLiteral("梧桐书店")}, {"pointx", "30.27"}}};
    rule.late = 1;
    rule.lTime = 15;
    rule.early = 2;
    rule.eTime = 20;
    rule.holidays = 2;

    // The last argument decides whether rId is sent: the rule holds 5001 here, yet false leaves it
    // out. An allowance of 1 also keeps its minutes back, so lTime 15 is not sent, while early is
    // 2 and its 20 minutes go along.
    QVariantMap fields = AttendRuleEditing::saveFields(rule, 1, false);
    EXPECT_FALSE(fields.contains("rId"));
    EXPECT_EQ(fields.value("isAll"), "1");
    EXPECT_FALSE(fields.contains("atdMans"));
    EXPECT_FALSE(fields.contains("atdDs"));
    EXPECT_EQ(fields.value("late"), "1");
    EXPECT_FALSE(fields.contains("lateTime"));
    EXPECT_EQ(fields.value("early"), "2");
    EXPECT_EQ(fields.value("earlyTime"), "20");
    EXPECT_EQ(fields.value("holidays"), "2");
    EXPECT_EQ(fields.value("attendType"), "1");
    EXPECT_EQ(fields.value("dt"), "500");
    // Pretty-printed JSON the server reads back.
    const QString dates = fields.value("rDates").toString();
    EXPECT_TRUE(dates.contains(QLatin1Char('\n')));
    const QJsonArray parsed = QJsonDocument::fromJson(dates.toUtf8()).array();
    ASSERT_EQ(parsed.size(), 2);
    EXPECT_EQ(parsed.at(1).toObject().value("date").toInt(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(fields.value("addrMsg").toString().toUtf8()).array().at(0).toObject().value("adName"),
              QStringLiteral("梧桐书店"));

    rule.isAllAttendanceMans = false;
    // The person without an id must leave no gap in the list: three people give "10001,10003". He
    // still belongs to the rule, whose scope text names the department first, then one person, and
    // closes with 等 for the rest.
    rule.manList = {QVariant::fromValue(AttendRulesTest::person("10001", "张伟")),
                    QVariant::fromValue(AttendRulesTest::person("", "无号")),
                    QVariant::fromValue(AttendRulesTest::person("10003", "王强"))};
    rule.attendanceDepartments = {QVariant::fromValue(AttendRulesTest::department(30001, "研发部"))};
    fields = AttendRuleEditing::saveFields(rule, 2, true);
    EXPECT_EQ(fields.value("rId"), "5001");
    EXPECT_EQ(fields.value("isAll"), "2");
    EXPECT_EQ(fields.value("atdMans"), "10001,10003");
    EXPECT_EQ(fields.value("atdDs"), "30001");
    EXPECT_EQ(fields.value("attendType"), "2");
    EXPECT_EQ(AttendRuleEditing::scopeText(rule), QStringLiteral("研发部,张伟等"));
}

TEST_F(AttendRulesTest, ReceivedTargetsBecomePeopleAndDepartments)
{
    AttendanceRuleData rule;
    // Type 1 is a person by mid and type 2 a department by id. Department 0 is a valid target, the
    // staff with no department, and must not be dropped as empty.
    rule.manList = {QVariantMap{{"type", 1}, {"mid", "77777"}}, QVariantMap{{"type", 2}, {"departmentId", 0}}};
    AttendRuleEditing::convertTargets(rule, kCoId);
    ASSERT_EQ(AttendRuleEditing::peopleOf(rule).size(), 1);
    // Unknown to the store, kept by id so that a save does not drop him.
    EXPECT_EQ(AttendRuleEditing::peopleOf(rule).first()->mid, "77777");
    ASSERT_EQ(AttendRuleEditing::departmentsOf(rule).size(), 1);
    EXPECT_EQ(AttendRuleEditing::departmentsOf(rule).first()->departmentName, QStringLiteral("未分配部门"));

    // "type" 3 anywhere makes the rule all staff.
    AttendanceRuleData everyone;
    everyone.manList = {QVariantMap{{"type", 1}, {"mid", "10001"}}, QVariantMap{{"type", 3}}};
    AttendRuleEditing::convertTargets(everyone, kCoId);
    EXPECT_TRUE(everyone.isAllAttendanceMans);
    // The person listed beside type 3 goes too, since a rule for all staff keeps no list of its
    // own.
    EXPECT_TRUE(everyone.manList.isEmpty());
    EXPECT_EQ(AttendRuleEditing::scopeText(everyone), QStringLiteral("全体员工"));
}
