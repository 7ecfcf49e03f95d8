/*
 * Checks how attendance punches, reminder settings and rules are filled from loosely typed maps,
 * and how settings and rules are kept in the local database. One sample day feeds both the split
 * into four flat punches and the check that a plain day record leaves a flat punch alone. The
 * storage tests rely on the member and company the fixture has logged in: these become part of the
 * row key, and a second save under the same key must take over the row. The last test guards the
 * rule's copy and comparison, which have to agree on every field a user can edit.
 */
#include "AttendanceFixture.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "Profession/Attendance/Model/AttendRecordDetailsData.h"
#include "Profession/Attendance/Model/AttendRecordOffDetailsData.h"
#include "Profession/Attendance/Model/AttendRecordOnDetailsData.h"
#include "Profession/Attendance/Model/AttendSettingData.h"
#include "Profession/Attendance/Model/AttendanceRuleData.h"

namespace {

// Works in the machine's local time zone, so that a punch built from 8:05 reads back as "08:05"
// wherever the tests run.
qint64 localMs(int hour, int minute)
{
    return QDateTime(QDate(2026, 3, 10), QTime(hour, minute)).toMSecsSinceEpoch();
}

// A one-shift day with both punches, approval ids on every kind and two
// handlings of the off-duty punch.
QVariantMap oneShiftDay()
{
    // Numbers and texts are mixed: statusOn is the number 1 and statusOff the text "2", gmtOn is a
    // number and gmtOff the same kind of value as digits. Both ways of reading a field are
    // therefore covered. Apart from two approval ids the noon punches have no data here. In
    // appList the two a2 entries have aStatus 3, a1 has 1, a3 has 4, and the last entry names no
    // approval at all.
    return {
        {"mid", "10001"}, {"coId", "20001"}, {"recordDate", QString::number(localMs(0, 0))}, {"extra", 1},
        {"statusOn", 1}, {"gmtOn", localMs(8, 5)}, {"locusErrOn", 1}, {"modelErrOn", 1}, {"addrOn", "南塘路10号"},
        {"adNameOn", "梧桐书店"}, {"pxOn", "30.274639"}, {"pyOn", "120.1551"}, {"commOn", "早"},
        {"statusOff", "2"}, {"gmtOff", QString::number(localMs(17, 30))}, {"locusErrOff", 2}, {"modelErrOff", 2},
        {"durationOff", "30"}, {"distanceOff", "120"}, {"filesOff", "[]"},
        {"approveIdOn", "a1"}, {"approveIdOff", "a2"}, {"approveIdOnNoon", "a3"}, {"approveIdOffNoon", "a4"},
        {"ruId", "5001"},
        {"appList", QVariantList{QVariantMap{{"aId", "a2"}, {"aStatus", "3"}, {"reason", "1"}},
                                 QVariantMap{{"aId", "a2"}, {"aStatus", "3"}, {"reason", "3"}},
                                 QVariantMap{{"aId", "a1"}, {"aStatus", "1"}, {"reason", "2"}},
                                 QVariantMap{{"aId", "a3"}, {"aStatus", "4"}, {"reason", "2"}},
                                 QVariantMap{{"aStatus", "3"}, {"reason", "4"}}}},
    };
}

}  // namespace

// The four punches come in the order of the day, on, noon off, noon on, off, while their onOff
// codes run 1, 4, 3, 2. Code that picks a punch by position must not mistake the index for the
// code.
TEST_F(AttendanceTest, DayPunchesInFlatForm)
{
    const auto punches = AttendRecordDetailsData::punchesOfDay(oneShiftDay());
    // A fatal check, because the at() calls below would go past the end of a shorter list.
    ASSERT_EQ(punches.size(), 4);
    const auto &on = *punches.at(0);
    const auto &offNoon = *punches.at(1);
    const auto &onNoon = *punches.at(2);
    const auto &off = *punches.at(3);
    EXPECT_EQ(on.onOff, "1");
    EXPECT_EQ(offNoon.onOff, "4");
    EXPECT_EQ(onNoon.onOff, "3");
    EXPECT_EQ(off.onOff, "2");

    EXPECT_EQ(on.gmt, localMs(8, 5));
    EXPECT_EQ(on.timeString(), "08:05");
    EXPECT_EQ(on.common, "早");
    EXPECT_EQ(on.mid, "10001");
    EXPECT_EQ(on.coId(), "20001");
    EXPECT_EQ(on.recordDate, localMs(0, 0));
    // Handlings still in progress or rejected give no reason.
    EXPECT_TRUE(on.reason.isEmpty());
    EXPECT_TRUE(onNoon.reason.isEmpty());

    // Texts and numbers meet the fields' types; the later approval wins.
    EXPECT_EQ(off.status, 2);
    EXPECT_EQ(off.gmt, localMs(17, 30));
    EXPECT_EQ(off.locusErr, 2);
    EXPECT_EQ(off.modelErr, 2);
    EXPECT_EQ(off.duration, "30");
    EXPECT_EQ(off.distance, "120");
    // Both entries for a2 count as approved, with reasons "1" and then "3", and the one further
    // down the list decides. The entry without an aId has reason "4", which must not end up on any
    // punch.
    EXPECT_EQ(off.reason, "3");
    // Only the punch's own approval id is copied.
    EXPECT_EQ(off.approveIdOff, "a2");
    EXPECT_TRUE(off.approveIdOn.isEmpty() && off.approveIdOnNoon.isEmpty() && off.approveIdOffNoon.isEmpty());

    // The noon punches of a one-shift day are empty.
    for (const auto *noon : {&offNoon, &onNoon}) {
        EXPECT_EQ(noon->gmt, 0);
        EXPECT_EQ(noon->status, 0);
        // isNull() asks for more than isEmpty(): a punch with gmt 0 must give an unset text, and
        // "" would fail here.
        EXPECT_TRUE(noon->timeString().isNull());
        EXPECT_EQ(noon->address(), nullptr);
    }

    const auto place = on.address();
    // Stops the test before the null pointer would be followed.
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->adName, "梧桐书店");
    EXPECT_EQ(place->addr, "南塘路10号");
    EXPECT_EQ(place->pointx, "30.274639");
    EXPECT_EQ(place->pointy, "120.1551");

    // No list of handlings: no reasons.
    QVariantMap bare = oneShiftDay();
    // The approval ids stay in the map, so this also shows that an id without its handling gives
    // no reason.
    bare.remove("appList");
    for (const auto &punch : AttendRecordDetailsData::punchesOfDay(bare))
        EXPECT_TRUE(punch->reason.isEmpty());
}

// serializationField() looks at the kind of record it is given. A source that is not the detail of
// one punch changes nothing: it neither copies values nor clears those already there, which is why
// "kept" has to survive two calls.
TEST_F(AttendanceTest, FlatPunchComesOnlyFromAPunchDetailRecord)
{
    AttendRecordDetailsData flat;
    flat.addr = QStringLiteral("kept");
    AttendRecordData plain;
    // The plain record is filled with the whole day, so there would be values to copy; it is its
    // type that makes the call do nothing.
    plain.initWithDictionary(oneShiftDay());
    flat.serializationField(plain);
    AttendSettingData other;
    flat.serializationField(other);
    EXPECT_EQ(flat.addr, "kept");
    EXPECT_TRUE(flat.onOff.isEmpty());

    // An address needs its text; coordinates alone are not a place.
    AttendRecordOffDetailsData off;
    off.pxOff = QStringLiteral("30.1");
    off.pyOff = QStringLiteral("120.1");
    // Removes the marker of the first half, since address() depends on this very text.
    flat.addr.clear();
    flat.serializationField(off);
    // The source had nothing but two coordinates set, so the code "2" comes from the type of the
    // record and not from its data.
    EXPECT_EQ(flat.onOff, "2");
    EXPECT_EQ(flat.px, "30.1");
    EXPECT_EQ(flat.address(), nullptr);
}

TEST_F(AttendanceTest, SettingIsOneRowPerMemberAndCompany)
{
    auto first = std::make_shared<AttendSettingData>();
    // setId and onTime arrive as texts and must end up as the numbers 7 and 10.
    first->initWithDictionary({{"setId", "7"}, {"remindOn", 1}, {"onTime", "10"}, {"isAuto", 2}, {"rankRemind", "1"}});
    EXPECT_EQ(first->setId, 7);
    EXPECT_EQ(first->onTime, 10);
    // Answers carry no member or company; the writer puts the current ones in.
    ASSERT_TRUE(AttendSettingData::storeForCurrentMember(first));
    // The key is member, plus sign, company. It is read from the object that was handed in, so the
    // store has filled the two ids into that object and not just into the row.
    EXPECT_EQ(first->primaryKeyValue(), "10001+20001");

    auto second = std::make_shared<AttendSettingData>();
    // Stored under the same member and company, this answer has the same key and takes over the
    // row: remindOn goes from 1 to 2 and isAuto from 2 to 1.
    second->initWithDictionary({{"setId", 7}, {"remindOn", 2}, {"isAuto", 1}});
    ASSERT_TRUE(AttendSettingData::storeForCurrentMember(second));
    // Filters by member alone, so that a stray second row under another company would be counted
    // too.
    const auto rows = PelmoMainModule::mainModule()->dbModule()->search(QVRRecordClass::of<AttendSettingData>(),
                                                                        QVRDBWhere(QStringLiteral("mid = ?"), {kMid}));
    EXPECT_EQ(rows.size(), 1);
    const auto stored = AttendSettingData::currentMemberSetting();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->remindOn, 2);
    EXPECT_EQ(stored->isAuto, 1);

    // A quote in an id stays a value.
    PelmoMainModule::mainModule()->loginUser()->setCoId(QStringLiteral("2' or '1'='1"));
    // Bound as a value, the id names a company without a row, hence null. Were it pasted into the
    // condition as text, its "or" part would match the row stored above.
    EXPECT_EQ(AttendSettingData::currentMemberSetting(), nullptr);
}

TEST_F(AttendanceTest, RuleKeyAndReading)
{
    // The conversions go both ways: the number 5001 becomes the text "5001" in rId, and the text
    // "2" becomes the number 2 in late.
    auto rule = AttendanceRuleData::fromDictionary(
        {{"rId", 5001}, {"onTime", "09:00"}, {"offTime", "26:30"}, {"late", "2"}, {"lTime", 10},
         {"isAllAttendanceMans", true}, {"dates", QVariantList{1, 2, 3}},
         {"manList", QVariantList{QVariantMap{{"type", 1}, {"mid", "10002"}}}}, {"coId", "20001"}});
    EXPECT_EQ(rule->rId, "5001");
    EXPECT_EQ(rule->late, 2);
    EXPECT_TRUE(rule->isAllAttendanceMans);
    EXPECT_EQ(rule->dates.size(), 3);
    // The time stamp is part of the key, so it has to be set before the key is read or the rule is
    // stored.
    rule->timeStamp = QString::number(localMs(0, 0));
    // The key consists of member, company and day stamp. The rule's id is not in it, which is why
    // rule 5002 can replace rule 5001 further down.
    EXPECT_EQ(rule->primaryKeyValue(), QStringLiteral("10001-20001-") + rule->timeStamp);
    // The same day's copy replaces the stored one.
    ASSERT_TRUE(rule->inserToStorage());
    const QVariantList places{QVariantMap{{"pointx", "30.274639"}, {"pointy", "120.1551"}, {"adName", "梧桐书店"}}};
    auto again = AttendanceRuleData::fromDictionary({{"rId", 5002}, {"coId", "20001"}, {"locusList", places}});
    again->timeStamp = rule->timeStamp;
    ASSERT_TRUE(again->inserToStorage());
    // Taken out now, because the rule it is read from is released before the search.
    const QString key = rule->primaryKeyValue();
    // Read back from the table, not from the live records.
    again.reset();
    rule.reset();
    const auto rows = PelmoMainModule::mainModule()->dbModule()->search(
        QVRRecordClass::of<AttendanceRuleData>(), QVRDBWhere(QStringLiteral("primaryKey = ?"), {key}));
    ASSERT_EQ(rows.size(), 1);
    // The static cast checks nothing at run time; it holds because the search was asked for this
    // class.
    const auto stored = std::static_pointer_cast<AttendanceRuleData>(rows.first());
    EXPECT_EQ(stored->rId, "5002");
    // The place list comes back from its stored text.
    EXPECT_EQ(stored->locusList, places);
}

TEST_F(AttendanceTest, RuleCopySharesNothingAndEqualitySeesEveryEditableField)
{
    auto original = AttendanceRuleData::fromDictionary(
        {{"rName", "总部"}, {"onTime", "09:00"}, {"offTimeNoon", "12:00"}, {"onTimeNoon", "13:30"},
         {"offTime", "18:00"}, {"deviation", "500"}, {"late", 2}, {"lTime", 10}, {"early", 1}, {"eTime", 0},
         {"attendType", "2"}, {"holidays", 1}, {"dates", QVariantList{1, 2, 3, 4, 5}},
         {"manList", QVariantList{QVariantMap{{"type", 1}, {"mid", "10002"}}}},
         {"dateList", QVariantList{QVariantMap{{"date", 1}, {"customTime", 2}}}},
         {"locusList", QVariantList{QVariantMap{{"pointx", "30.274639"}, {"pointy", "120.1551"}}}},
         {"createMid", "10001"}, {"timeStamp", "1"}});
    original->address = std::make_shared<PelmoAddressModel>();
    original->address->addr = QStringLiteral("南塘路");
    PelmoAddressModelPtr person = std::make_shared<PelmoAddressModel>();
    person->adName = QStringLiteral("entry record");
    // The list keeps a shared pointer inside a QVariant. Copying the list alone would copy the
    // pointer, and both rules would then edit the same person.
    original->attendanceDepartments = {QVariant::fromValue(person)};

    const auto copy = original->copy();
    // The copy is equal although its createMid and timeStamp are blank while the original has
    // "10001" and "1", so isEqual() must leave these two out.
    EXPECT_TRUE(copy->isEqual(*original));
    EXPECT_TRUE(copy->createMid.isEmpty());
    EXPECT_TRUE(copy->timeStamp.isEmpty());
    // Editing the copy in place leaves the original as it was.
    copy->manList[0] = QVariantMap{{"type", 1}, {"mid", "10003"}};
    // Writes through the pointer, so the original keeps its text only if copy() made an address
    // model of its own.
    copy->address->addr = QStringLiteral("changed");
    QVRJsonModel::modelFromValue(copy->attendanceDepartments.at(0))->setValue(QStringLiteral("adName"), QStringLiteral("x"));
    EXPECT_EQ(original->manList.at(0).toMap().value("mid"), "10002");
    EXPECT_EQ(original->address->addr, "南塘路");
    EXPECT_EQ(person->adName, "entry record");

    using Edit = std::function<void(AttendanceRuleData &)>;
    // Each entry changes one property, and its name is printed when the comparison misses it.
    // Several edits keep the list's length, such as replacing the one person or turning the fifth
    // work day from 5 into 6, so comparing sizes would not be enough. A new editable field needs
    // an entry here.
    const QList<QPair<const char *, Edit>> edits{
        {"name", [](AttendanceRuleData &r) { r.rName = "分部"; }},
        {"people, same count", [](AttendanceRuleData &r) { r.manList[0] = QVariantMap{{"type", 3}}; }},
        {"all staff", [](AttendanceRuleData &r) { r.isAllAttendanceMans = true; }},
        {"departments", [](AttendanceRuleData &r) { r.attendanceDepartments.clear(); }},
        {"work days", [](AttendanceRuleData &r) { r.dates[4] = 6; }},
        {"work-day entry", [](AttendanceRuleData &r) { r.dateList[0] = QVariantMap{{"date", 1}, {"customTime", 1}}; }},
        {"special dates", [](AttendanceRuleData &r) { r.workdayList.append(QVariantMap{{"rDate", "2026-10-08"}}); }},
        {"holidays", [](AttendanceRuleData &r) { r.holidays = 2; }},
        {"shift kind", [](AttendanceRuleData &r) { r.attendType = "1"; }},
        {"on time", [](AttendanceRuleData &r) { r.onTime = "08:30"; }},
        {"noon off time", [](AttendanceRuleData &r) { r.offTimeNoon = "11:30"; }},
        {"noon on time", [](AttendanceRuleData &r) { r.onTimeNoon = "14:00"; }},
        {"off time", [](AttendanceRuleData &r) { r.offTime = "26:00"; }},
        {"places", [](AttendanceRuleData &r) { r.locusList[0] = QVariantMap{{"pointx", "31.2"}, {"pointy", "121.4"}}; }},
        {"distance", [](AttendanceRuleData &r) { r.deviation = "300"; }},
        {"lateness", [](AttendanceRuleData &r) { r.late = 1; }},
        {"lateness minutes", [](AttendanceRuleData &r) { r.lTime = 15; }},
        {"early leave", [](AttendanceRuleData &r) { r.early = 2; }},
        {"early minutes", [](AttendanceRuleData &r) { r.eTime = 5; }},
    };
    for (const auto &[name, edit] : edits) {
        // A fresh copy for each edit; otherwise the first change would make all later comparisons
        // unequal and hide a field that is not compared.
        auto changed = original->copy();
        edit(*changed);
        EXPECT_FALSE(changed->isEqual(*original)) << name;
        // Asked from both sides, because a comparison that walks just its own list could overlook
        // an entry the other side has in addition, as with the appended special date.
        EXPECT_FALSE(original->isEqual(*changed)) << name;
    }
    // An unset text equals an empty one; a number and its text say the same.
    auto blank = std::make_shared<AttendanceRuleData>();
    auto emptied = blank->copy();
    emptied->rName = QStringLiteral("");
    EXPECT_TRUE(blank->isEqual(*emptied));
    auto texts = original->copy();
    texts->dates = {"1", "2", "3", "4", "5"};
    EXPECT_TRUE(texts->isEqual(*original));
}
