/*
 * Feeds records built from field maps to the attendance report rows, the approval result cell and
 * the month selector, then reads back their texts, icons, heights and reported operations. Several
 * tests run a table of named cases through static functions such as timeText and textsOf, while
 * others fill one cell again and again to see that nothing of the previous record stays. Two small
 * recorder structs act as delegates, so that a test can compare what was reported and in which
 * order. The month selector takes today from a static clock, which its test sets first and clears
 * last.
 */
#include "../../ChosenFontSizeFixture.h"
#include "../../e2e/census/FontCensus.h"

#include "Profession/Attendance/Model/AttendHandleData.h"
#include "Profession/Attendance/Model/AttendRecordData.h"
#include "Profession/Attendance/Model/AttendRecordDetailsData.h"
#include "Profession/Attendance/Report/AttendDetialHandleRusultCell.h"
#include "Profession/Attendance/Report/AttendDetialTableViewCell.h"
#include "Profession/Attendance/Report/AttendanceData.h"
#include "Profession/Attendance/Report/IndividualAttendReportHeadTableViewCell.h"
#include "Profession/Attendance/Report/IndividualAttendReportTableViewCell.h"
#include "Profession/Attendance/Report/VNMonthSelectTool.h"
#include "Profession/Attendance/Screens/AttendTapArea.h"

#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "UIKit/QVRScreen.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QHash>
#include <functional>
#include <QJsonDocument>

namespace {

// Milliseconds since the epoch for a time of day on one fixed date. The QDateTime is in local
// time, so clockAt(8, 55) is expected to come back as 08:55 in whatever time zone the tests run.
qint64 clockAt(int hour, int minute)
{
    return QDateTime(QDate(2026, 3, 9), QTime(hour, minute)).toMSecsSinceEpoch();
}

// Goes through initWithDictionary rather than setting members, so each case also covers the
// reading of the field names. Keys a case leaves out count as not sent, which is how the tables
// below express a missing punch.
AttendRecordData dayRecord(const QVariantMap &fields)
{
    AttendRecordData record;
    record.initWithDictionary(fields);
    return record;
}

// Both lists grow together in one call, so the entry at an index of objects belongs to the
// operation at the same index. Tests clear only operations between steps and read objects through
// last(), which stays right because the newest call is at the end of both.
struct Reports : PelmoTableViewCellDelegate {
    void tableViewCell(TableViewCell *, const QString &operation, const QVariant &object) override
    {
        operations << operation;
        objects << object;
    }
    QStringList operations;
    QVariantList objects;
};

}  // namespace

// The expected texts set out when a period is written. A one-period day with any punch keeps its
// dash and leaves the missing side blank, as in "08:55-" or "-18:02". A two-period day writes a
// period only if its on-duty time is there, so an afternoon alone reads "13:30-18:00" with no
// trace of the morning.
TEST(AttendReportDayRow, TimesReadTheDayPattern)
{
    // The name goes into the failure message, since every case runs through the same expectation
    // and the values alone would not tell which one broke.
    struct Case {
        const char *name;
        QVariantMap fields;
        QString time;
    };
    // In "two periods all" the last time is left out on purpose: the morning is complete, the
    // afternoon has only gmtOnNoon 13:00, and the text ends in an open dash, "09:00-12:00 13:00-".
    const QList<Case> cases{
        {"nothing punched", {{"attendType", "1"}}, QStringLiteral("无记录")},
        {"one period both", {{"attendType", "1"}, {"gmtOn", clockAt(8, 55)}, {"gmtOff", clockAt(18, 2)}}, QStringLiteral("08:55-18:02")},
        {"one period morning only", {{"attendType", "1"}, {"gmtOn", clockAt(8, 55)}}, QStringLiteral("08:55-")},
        {"one period off only", {{"attendType", "1"}, {"gmtOff", clockAt(18, 2)}}, QStringLiteral("-18:02")},
        {"two periods afternoon only", {{"attendType", "2"}, {"gmtOnNoon", clockAt(13, 30)}, {"gmtOff", clockAt(18, 0)}},
         QStringLiteral("13:30-18:00")},
        {"two periods morning pair", {{"attendType", "2"}, {"gmtOn", clockAt(9, 0)}, {"gmtOffNoon", clockAt(12, 0)}},
         QStringLiteral("09:00-12:00")},
        {"two periods all", {{"attendType", "2"}, {"gmtOn", clockAt(9, 0)}, {"gmtOffNoon", clockAt(12, 0)}, {"gmtOnNoon", clockAt(13, 0)}},
         QStringLiteral("09:00-12:00 13:00-")},
        // Punched, yet no on-duty time of either period: nothing to show.
        {"two periods off times only", {{"attendType", "2"}, {"gmtOffNoon", clockAt(12, 0)}, {"gmtOff", clockAt(18, 0)}}, QString()},
        // Any pattern but "2" reads its times as one period.
        {"unknown pattern", {{"attendType", "3"}, {"gmtOn", clockAt(9, 0)}, {"gmtOnNoon", clockAt(13, 0)}}, QStringLiteral("09:00-")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IndividualAttendReportTableViewCell::timeText(dayRecord(c.fields)), c.time) << c.name;
}

// A status that is not sent counts as 0, a missing punch, 1 as normal and 2 as late or early. If
// no status of the day is set, the single icon_weidaka.png replaces everything, even out-of-range,
// new-device and overtime marks. Otherwise each missing punch gets its own icon, but the noon
// statuses count only for attendType "2".
TEST(AttendReportDayRow, IconsByStatusWithoutSpuriousNoonMarks)
{
    struct Case {
        const char *name;
        QVariantMap fields;
        QStringList icons;
    };
    // The lists are compared in order as well as in content, because the order decides the place
    // in the row: late comes before early, early before new device, and out of range before
    // overtime.
    const QList<Case> cases{
        {"every status 0 hides all else",
         {{"attendType", "1"}, {"locusErrOn", 2}, {"modelErrOn", 2}, {"extra", 2}},
         {QStringLiteral("icon_weidaka.png")}},
        {"one period late, early, new device",
         {{"attendType", "1"}, {"statusOn", 2}, {"statusOff", 2}, {"modelErrOn", 2}},
         {QStringLiteral("icon_chidao.png"), QStringLiteral("icon_zaotui.png"), QStringLiteral("icon_xinshebei.png")}},
        // A one-period day has no noon punches to miss.
        {"one period normal", {{"attendType", "1"}, {"statusOn", 1}, {"statusOff", 1}}, {}},
        {"two periods normal", {{"attendType", "2"}, {"statusOn", 1}, {"statusOffNoon", 1}, {"statusOnNoon", 1}, {"statusOff", 1}}, {}},
        {"two periods missing off at noon",
         {{"attendType", "2"}, {"statusOn", 1}, {"statusOnNoon", 1}, {"statusOff", 1}},
         {QStringLiteral("icon_peilmontui.png")}},
        {"overtime and out of range at noon",
         {{"attendType", "2"}, {"statusOn", 1}, {"statusOffNoon", 1}, {"statusOnNoon", 1}, {"statusOff", 1}, {"locusErrOnNoon", 2}, {"extra", 2}},
         {QStringLiteral("icon_fanweiwai.png"), QStringLiteral("icon_jiaban.png")}},
        {"one period no clock-in",
         {{"attendType", "1"}, {"statusOff", 1}},
         {QStringLiteral("icon_peilmondao.png")}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IndividualAttendReportTableViewCell::iconNames(dayRecord(c.fields)), c.icons) << c.name;
}

TEST(AttendReportDayRow, IconsArePlacedFromTheRightAndNeverKeptOnReuse)
{
    IndividualAttendReportTableViewCell cell;
    // The icons are placed by the cell's width, so the cell needs its size before configuration
    // runs; nothing here shows it or lets a layout pass do it later.
    cell.resize(QVRScreen::width(), 55);
    const int w = QVRScreen::width();
    cell.configuration(dayRecord({{"attendType", "1"}, {"statusOn", 2}, {"statusOff", 2}, {"modelErrOn", 2}}));
    const auto shown = cell.shownIcons();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].first, QStringLiteral("icon_chidao.png"));
    // Worked from the right edge: the first icon is 24 wide and ends 10 before the edge, so x is w
    // - 34. The next one leaves a gap of 5, giving w - 34 - 5 - 24 = w - 63. The new-device icon
    // is 34 wide, so it lands at w - 63 - 5 - 34 = w - 102.
    EXPECT_EQ(shown[0].second, QRect(w - 34, 31, 24, 14));
    EXPECT_EQ(shown[1].second.x(), w - 63);
    EXPECT_EQ(shown[2].first, QStringLiteral("icon_xinshebei.png"));
    EXPECT_EQ(shown[2].second, QRect(w - 102, 31, 34, 14));

    // The same cell is filled with a day that has no icon, as happens when a list reuses its rows.
    cell.configuration(dayRecord({{"attendType", "1"}, {"statusOn", 1}, {"statusOff", 1}, {"gmtOn", clockAt(9, 0)}}));
    EXPECT_TRUE(cell.shownIcons().isEmpty());
    // The old image views must have left the cell by the time configuration returns. Hiding them
    // is not enough, and neither is deleteLater alone, because findChildren still lists a child
    // that waits for its deletion.
    EXPECT_EQ(cell.findChildren<ImageView *>(QString(), Qt::FindDirectChildrenOnly).size(), 0);
    EXPECT_EQ(cell.time()->text(), QStringLiteral("09:00-"));
    // A null record is accepted because the height of a day row does not depend on what it shows;
    // 55 is the value at the standard text size.
    EXPECT_EQ(IndividualAttendReportTableViewCell::calculate(nullptr), 55);
}

// For onOff the cases use "1" and "3" for clocking in, "2" and "4" for clocking out. Status 0
// gives the missing wording and status 2 late or early, which sets the mode, while being out of
// range adds to words and details without changing a missing punch's mode.
TEST(AttendReportClockCell, WordsDetailsHeightsAndModes)
{
    struct Case {
        const char *name;
        QVariantMap fields;
        QString words;
        QString details;
        bool exception;
        AttendDetialTableViewCell::Mode mode;
        int height;
    };
    // The height is 88 for an exception even when its details are empty, as for the early punch
    // without minutes. A missing punch is 60 and grows to 88 only once there is a detail line,
    // here the 80 metres. Overtime and a new device do not count as exceptions, and a new device
    // adds no word at all; the cell shows a button for it instead.
    const QList<Case> cases{
        {"late and away", {{"onOff", "1"}, {"status", 2}, {"duration", "12"}, {"locusErr", 2}, {"distance", "350"}},
         QStringLiteral("迟到、范围外"), QStringLiteral("迟到12分钟、范围外350米"), true, AttendDetialTableViewCell::kException, 88},
        {"early without minutes", {{"onOff", "2"}, {"status", 2}}, QStringLiteral("早退"), QString(), true,
         AttendDetialTableViewCell::kException, 88},
        {"missing off at noon", {{"onOff", "4"}, {"status", 0}}, QStringLiteral("未签退"), QString(), true,
         AttendDetialTableViewCell::kMissing, 60},
        {"missing and away", {{"onOff", "3"}, {"status", 0}, {"locusErr", 2}, {"distance", "80"}},
         QStringLiteral("未签到"), QStringLiteral("范围外80米"), true, AttendDetialTableViewCell::kMissing, 88},
        {"overtime only", {{"onOff", "1"}, {"status", 1}, {"extra", 2}}, QStringLiteral("加班"), QString(), false,
         AttendDetialTableViewCell::kNormal, 60},
        {"new device only", {{"onOff", "1"}, {"status", 1}, {"modelErr", 2}}, QString(), QString(), false,
         AttendDetialTableViewCell::kNormal, 60},
    };
    for (const Case &c : cases) {
        AttendRecordDetailsData record;
        record.initWithDictionary(c.fields);
        const auto t = AttendDetialTableViewCell::textsOf(record);
        EXPECT_EQ(t.words, c.words) << c.name;
        EXPECT_EQ(t.details, c.details) << c.name;
        EXPECT_EQ(t.exception, c.exception) << c.name;
        EXPECT_EQ(t.mode, c.mode) << c.name;
        EXPECT_EQ(AttendDetialTableViewCell::calculate(record), c.height) << c.name;
    }
}

// One cell goes through five records in turn, so every block also proves that the state left by
// the one before is overwritten. The order matters: the selection mode is set before
// configuration, because filling the cell decides whether the check box appears and may switch the
// mode off.
TEST(AttendReportClockCell, ApprovalDecidesReportsSelectionAndWords)
{
    Reports reports;
    AttendDetialTableViewCell cell;
    cell.delegate = &reports;
    // The record is shared with the cell rather than copied into it, and the cell writes its
    // selection back, which is read below through data()->isSelected.
    const auto punch = [](const QVariantMap &fields) {
        auto record = std::make_shared<AttendRecordDetailsData>();
        record->initWithDictionary(fields);
        return record;
    };

    // Late without approval: reported as waiting, check box in selection mode.
    cell.setIsSeleting(true);
    cell.configuration(punch({{"onOff", "1"}, {"status", 2}, {"duration", "12"}, {"gmt", clockAt(9, 12)}, {"addr", "南塘路10号"}, {"modelErr", 2}}));
    // The report comes from filling the cell, without any tap. It is sent for a late punch that
    // has no approval of its own, and comparing the whole list shows that it is sent exactly once.
    EXPECT_EQ(reports.operations, QStringList{QStringLiteral("openEdit")});
    EXPECT_FALSE(cell.checkBtn()->isHidden());
    EXPECT_EQ(cell.onOffLeading(), 0);
    EXPECT_FALSE(cell.deviceBtn()->isHidden());
    EXPECT_FALSE(cell.locationLabel()->isHidden());
    EXPECT_TRUE(cell.indicatiorImage()->isHidden());
    // Ticking does two things: it marks the record as selected and reports selectClick with an
    // object that reads "1", the value this punch has as onOff.
    cell.selectBtnClick();
    EXPECT_EQ(reports.operations.last(), QStringLiteral("selectClick"));
    EXPECT_EQ(reports.objects.last().toString(), QStringLiteral("1"));
    EXPECT_TRUE(cell.data()->isSelected);
    cell.locationLabel()->tap();
    EXPECT_EQ(reports.operations.last(), QStringLiteral("placeClickAction"));
    cell.equipmentDetailsAction();
    EXPECT_EQ(reports.operations.last(), QStringLiteral("equipmentDetails"));
    // No approval: a row tap reports nothing.
    const int before = int(reports.operations.size());
    cell.rowTapped();
    EXPECT_EQ(reports.operations.size(), before);

    // Passed with leave: grey reason instead of the words, never selectable.
    reports.operations.clear();
    // Set to true once more so that the false read from isSeleting() further down can only come
    // from configuration, which ends the mode for an approved punch.
    cell.setIsSeleting(true);
    // The approval counts here because approveIdOff goes with onOff "2". The reason is what marks
    // it as passed: "3" turns the words into 请假, while the status label keeps the detail 早退9分钟.
    // The record further down that has an approval id but no reason keeps its own words.
    cell.configuration(punch({{"onOff", "2"}, {"status", 2}, {"duration", "9"}, {"approveIdOff", "a7"}, {"reason", "3"}}));
    EXPECT_TRUE(reports.operations.isEmpty());
    EXPECT_EQ(cell.wordsText(), QStringLiteral("请假"));
    EXPECT_EQ(cell.statusLabel()->text(), QStringLiteral("早退9分钟"));
    EXPECT_TRUE(cell.checkBtn()->isHidden());
    EXPECT_FALSE(cell.isSeleting());
    EXPECT_FALSE(cell.indicatiorImage()->isHidden());
    // This record has no addr, so the label left visible by the first record has to be hidden
    // again.
    EXPECT_TRUE(cell.locationLabel()->isHidden());
    // With an approval in place the row tap does report, and it hands over the approval id, a7,
    // for the receiver to open.
    cell.rowTapped();
    EXPECT_EQ(reports.operations, QStringList{QStringLiteral("lookApproval")});
    EXPECT_EQ(reports.objects.last().toString(), QStringLiteral("a7"));

    // An approval of another kind is not this punch's: the on-duty id only counts for kind 1.
    reports.operations.clear();
    cell.configuration(punch({{"onOff", "1"}, {"status", 2}, {"approveIdOff", "a7"}}));
    EXPECT_EQ(reports.operations, QStringList{QStringLiteral("openEdit")});
    EXPECT_EQ(cell.wordsText(), QStringLiteral("迟到"));

    // Not yet passed: words kept, arrow shown, nothing reported.
    reports.operations.clear();
    cell.configuration(punch({{"onOff", "1"}, {"status", 2}, {"approveIdOn", "a8"}}));
    EXPECT_TRUE(reports.operations.isEmpty());
    EXPECT_EQ(cell.wordsText(), QStringLiteral("迟到"));
    EXPECT_FALSE(cell.indicatiorImage()->isHidden());

    // A normal row in selection mode has no check box.
    cell.setIsSeleting(true);
    cell.configuration(punch({{"onOff", "2"}, {"status", 1}, {"gmt", clockAt(18, 5)}}));
    EXPECT_TRUE(cell.checkBtn()->isHidden());
    // A normal punch has no second line, so its only line sits at 14 in the lower row of 60.
    EXPECT_EQ(cell.onOffTop(), 14);
}

TEST(AttendReportHandleCell, ReasonHoursHandlerAndStamp)
{
    // Codes outside "1" to "4" fall back to 未知, and that includes the empty text of a record sent
    // without a reason.
    const QList<QPair<QString, QString>> reasons{{"1", "外出"}, {"2", "出差"}, {"3", "请假"}, {"4", "其他"},
                                                 {"0", "未知"}, {"5", "未知"}, {"", "未知"}};
    for (const auto &[code, text] : reasons)
        EXPECT_EQ(AttendDetialHandleRusultCell::reasonText(code), text) << qPrintable(code);

    AttendDetialHandleRusultCell cell;
    AttendHandleData leave;
    // Leave is the reason that shows hours, with the duration text taken as it is sent: "2.5"
    // becomes "2.5小时". The lastMid belongs to no known person, so the handler line keeps its
    // prefix and adds no name.
    leave.initWithDictionary({{"reason", "3"}, {"duration", "2.5"}, {"aStatus", "3"}, {"lastMid", "nobody"}});
    cell.configuration(leave);
    EXPECT_EQ(cell.timeLabel()->text(), QStringLiteral("2.5小时"));
    EXPECT_FALSE(cell.timeLabel()->isHidden());
    EXPECT_EQ(cell.manLabel()->text(), QStringLiteral("处理人："));
    EXPECT_EQ(PelmoImage::imageName(cell.handledImage()), QStringLiteral("bg_yitongguo"));

    // Reused for another reason and an unknown state: no hours, no old stamp.
    AttendHandleData other;
    other.initWithDictionary({{"reason", "1"}, {"aStatus", "7"}});
    cell.configuration(other);
    EXPECT_TRUE(cell.timeLabel()->isHidden());
    EXPECT_EQ(cell.reasonLabel()->text(), QStringLiteral("外出"));
    // The stamp has to be cleared when aStatus has no image of its own; otherwise the approved
    // stamp of the leave record would remain on this row.
    EXPECT_TRUE(PelmoImage::imageName(cell.handledImage()).isEmpty());
}

// The rows of 我的考勤 and 打卡详情, each made, filled and laid out at its
// own height in a shown host, as a list shows it.
TEST(AttendReportRows, RowsGrowWithTheirTextsAtTheChosenSize)
{
    // The maker and the height are functions, not values, because both depend on the text size and
    // must be evaluated again for each size in the loop below. The standardHeight is the fixed
    // number expected at size 16.
    struct Row {
        const char *name;
        std::function<TableViewCell *()> make;
        std::function<int()> height;
        int standardHeight;
    };
    AttendRecordDetailsData latePunch;
    latePunch.initWithDictionary({{"onOff", "1"}, {"status", 2}, {"locusErr", 2}, {"duration", "12"},
                                  {"gmt", clockAt(9, 12)}, {"addr", "南塘路10号"}, {"modelErr", 2}});
    const QList<Row> rows{
        {"day",
         [] {
             auto *cell = new IndividualAttendReportTableViewCell();
             cell->configuration(dayRecord({{"attendType", "1"}, {"statusOn", 2}, {"gmtOn", clockAt(9, 12)},
                                            {"recordDate", clockAt(9, 12)}}));
             return cell;
         },
         [] { return IndividualAttendReportTableViewCell::calculate(nullptr); }, 55},
        {"punch",
         [latePunch] {
             // Each run makes its own shared copy of latePunch, so rows made for different sizes
             // do not share a record the cell could write to.
             auto *cell = new AttendDetialTableViewCell();
             cell->configuration(std::make_shared<AttendRecordDetailsData>(latePunch));
             return cell;
         },
         [latePunch] { return AttendDetialTableViewCell::calculate(latePunch); }, 88},
        {"head",
         [] {
             auto *cell = new IndividualAttendReportHeadTableViewCell();
             AttendanceData totals;
             totals.dName = QStringLiteral("总经办");
             cell->configuration(totals, QStringLiteral("2027"), QStringLiteral("1"));
             return cell;
         },
         [] { return qRound(IndividualAttendReportHeadTableViewCell::height(ChosenFontScale::size())); },
         int(IndividualAttendReportHeadTableViewCell::kBaseHeight)},
        {"handling",
         [] {
             auto *cell = new AttendDetialHandleRusultCell();
             AttendHandleData leave;
             leave.initWithDictionary({{"reason", "3"}, {"duration", "2.5"}, {"aStatus", "3"}, {"lastMid", "nobody"}});
             cell->configuration(leave);
             return cell;
         },
         [] { return AttendDetialHandleRusultCell::height(); }, 80},
    };
    for (const Row &row : rows) {
        // Holds the pixel size of every text at size 16, keyed by its path in the row. The 16
        // entry therefore has to come before the others in kFontSizes: value() returns 0 for an
        // unknown path, and the lower bound further down would then be -1, which any text meets.
        QHash<QString, int> standard;
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(std::string(row.name) + " " + c.name);
            // Has to be in force before the row is made and its height is asked for. It is also
            // declared before host, so host and the cell it owns are destroyed first, while the
            // chosen size still applies.
            ChosenFontSize chosen(c.size);
            QWidget host;
            TableViewCell *cell = row.make();
            cell->setParent(&host);
            host.resize(QVRScreen::width(), row.height());
            cell->setGeometry(0, 0, QVRScreen::width(), row.height());
            host.show();
            ScreenTestHelpers::settle();
            if (c.size == 16) {
                EXPECT_EQ(row.height(), row.standardHeight);
            }
            const QList<FontCensus::Text> texts = FontCensus::read(&host);
            // Without this a row that drew no text at all would pass, since the loop over texts
            // would have nothing to check.
            EXPECT_GE(texts.size(), 2);
            for (const FontCensus::Text &t : texts) {
                if (c.size == 16) {
                    standard.insert(t.path, t.pixels);
                    continue;
                }
                EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.path) << " " << qPrintable(t.cut);
                // Texts must grow in proportion to the chosen size, with one pixel allowed for
                // rounding. A text of 20 pixels at 16 has to be at least 20 * 24 / 16 - 1 = 29
                // pixels at a size of 24. Dividing by 16.0 keeps the fraction.
                EXPECT_GE(t.pixels, standard.value(t.path) * c.size / 16.0 - 1) << qPrintable(t.path);
            }
        }
    }
}

TEST(AttendReportRowRecord, TodayRecordFromObjectOrTextAndTotalsAsSent)
{
    // The time is sent as text and has to arrive as a number; it is larger than 32 bits can hold,
    // so it must be read as a 64-bit value.
    const QVariantMap today{{"gmtOn", "1773104100000"}, {"statusOn", 2}, {"attendType", "1"}};
    const QString text = QString::fromUtf8(QJsonDocument::fromVariant(today).toJson(QJsonDocument::Compact));
    // The same record is given once as an object and once as the JSON text of that object, and
    // both must give the same result.
    for (const QVariant &form : {QVariant(today), QVariant(text)}) {
        AttendanceData row;
        row.initWithDictionary({{"todayRecord", form}, {"leave", "1.50"}, {"all", "21"}});
        const auto record = row.todayRecordList();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->gmtOn, 1773104100000);
        EXPECT_EQ(record->statusOn, 2);
        // The totals stay text: read as a number and written back, "1.50" would lose its last
        // zero.
        EXPECT_EQ(row.leave, QStringLiteral("1.50"));
    }
    // No value, empty text, text that is not JSON, and valid JSON that is an array and not an
    // object. Each must end in a null record, not in an empty one that would look like a day
    // without punches.
    for (const QVariant &bad : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("not json")), QVariant(QStringLiteral("[1,2]"))}) {
        AttendanceData row;
        row.initWithDictionary({{"todayRecord", bad}});
        EXPECT_FALSE(row.todayRecordList()) << qPrintable(bad.toString());
    }
}

namespace {

// Keeps every report in order, so tests can check both the latest pick and that no extra one was
// sent.
struct MonthLog : VNMonthSelectToolDelegete {
    void monthSelectTool(VNMonthSelectTool *, qint64 year, qint64 month) override { picks.append({int(year), int(month)}); }
    QList<QPair<int, int>> picks;
};

}  // namespace

TEST(AttendReportMonthSelector, StepsAcrossYearsAndTheGridStepsYears)
{
    // Fixes today at 15 January 2026, so that one step to the left crosses a year. It has to be
    // set before the tool is made, because the label is filled from it at once.
    VNMonthSelectTool::setToday([] { return QDateTime(QDate(2026, 1, 15), QTime(10, 0)); });
    ViewController host;
    host.resize(375, 667);
    MonthLog log;
    VNMonthSelectTool *tool = VNMonthSelectTool::defaultTool(QPoint(0, 0), &host);
    tool->delegate = &log;
    tool->containerVC = &host;
    EXPECT_EQ(tool->monthLabel()->text(), QStringLiteral("2026年1月"));
    // The label already shows the current month, but year() and month() stay 0 until the user has
    // stepped or picked.
    EXPECT_EQ(tool->year(), 0);
    EXPECT_EQ(tool->month(), 0);

    // With nothing picked yet the step starts from today's month: January 2026 goes back to
    // December 2025, and the next step forward returns to January 2026. Each step is reported
    // straight away.
    tool->leftClick();
    EXPECT_EQ(log.picks, (QList<QPair<int, int>>{{2025, 12}}));
    EXPECT_EQ(tool->monthLabel()->text(), QStringLiteral("2025年12月"));
    tool->rightClick();
    EXPECT_EQ(log.picks.last(), (QPair<int, int>{2026, 1}));
    EXPECT_EQ(tool->month(), 1);

    // Opening and closing without a pick tells nobody.
    tool->showOrHideDetial();
    EXPECT_TRUE(tool->showDetial());
    // The grid is put on the containerVC's view and not inside the tool, which is why containerVC
    // has to be set before opening.
    EXPECT_EQ(tool->monthView()->parentWidget(), &host);
    ASSERT_TRUE(tool->dimView());
    tool->hideDetail();
    EXPECT_EQ(log.picks.size(), 2);

    // Open: arrows step whole years at once with the month unchanged.
    tool->showOrHideDetial();
    // The same arrow that moved by a month moves by a year while the grid is open: 2026 becomes
    // 2027, month 1 stays, and the label drops the month. The step is reported although no month
    // was tapped.
    tool->rightClick();
    EXPECT_EQ(tool->monthLabel()->text(), QStringLiteral("2027年"));
    EXPECT_EQ(log.picks.last(), (QPair<int, int>{2027, 1}));
    // The current month is marked only in the creation year; the working month is highlighted.
    EXPECT_EQ(tool->monthButton(1)->property("tag").toInt(), 1);
    // Goes back to 2026 first, so that the tapped month gives 2026 and 8. The tap also closes the
    // grid and takes it off its parent, and the label shows year and month again.
    tool->leftClick();
    tool->monthClick(8);
    EXPECT_FALSE(tool->showDetial());
    EXPECT_EQ(tool->monthView()->parentWidget(), nullptr);
    EXPECT_EQ(tool->monthLabel()->text(), QStringLiteral("2026年8月"));
    EXPECT_EQ(log.picks.last(), (QPair<int, int>{2026, 8}));
    EXPECT_EQ(tool->month(), 8);
    // The clock belongs to the class and not to this tool, so a fixed date would carry over into
    // later tests of the same process. An empty function removes it.
    VNMonthSelectTool::setToday({});
}
